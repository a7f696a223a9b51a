#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Puts the target at a position, at once.
class ZR_Ins_TranslateToPosition : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_TranslateToPosition)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
