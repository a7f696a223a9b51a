#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Moves the target forward by a distance, at once.
class ZR_Ins_MoveForward : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_MoveForward)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
