#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Leaves the innermost loop it sits in and goes on right after that loop.
class ZR_Ins_BreakLoop : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_BreakLoop)
public:
    engine::Ref<I_ZR_Instruction> _parentLoopInstruction;
    std::vector<engine::Ref<I_ZR_Instruction>> _parentConditionInstructions;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    void OnStackActive() override;
    void OnButtonStop() override;
};

} // namespace avicle
