#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its body while its condition is neither "1" nor "true", testing before each pass.
class ZR_Ins_RepeatUntil : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_RepeatUntil)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
