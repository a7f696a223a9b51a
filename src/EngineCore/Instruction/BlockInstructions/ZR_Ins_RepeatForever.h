#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Runs its body again and again until Stop.
class ZR_Ins_RepeatForever : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_RepeatForever)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
