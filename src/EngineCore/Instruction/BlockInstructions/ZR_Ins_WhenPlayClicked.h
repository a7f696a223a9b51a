#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Starts its stack when Play is pressed.
class ZR_Ins_WhenPlayClicked : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_WhenPlayClicked)
public:
    void reflect(engine::Reflector& r) override;
    void OnButtonPlay() override;
    void Function() override;
};

} // namespace avicle
