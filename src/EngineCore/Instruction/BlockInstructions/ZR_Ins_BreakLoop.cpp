#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_BreakLoop.h"

#include "EngineCore/ZR_BlockUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_BreakLoop::reflect(Reflector&) {}

namespace {
void findParents(ZR_Ins_BreakLoop& self, Ref<I_ZR_Instruction>& loop,
                 std::vector<Ref<I_ZR_Instruction>>& conditions) {
    loop = ZR_BlockUtils::GetParentInstructionOfType(&self, BlockTypeEnum::loop);
    conditions.clear();
    for (I_ZR_Instruction* c : ZR_BlockUtils::GetParentInstructionOfTypeAll(&self, BlockTypeEnum::condition))
        conditions.emplace_back(c);
}
} // namespace

void ZR_Ins_BreakLoop::OnStackActive() {
    findParents(*this, _parentLoopInstruction, _parentConditionInstructions);
}
void ZR_Ins_BreakLoop::OnButtonStop() {
    findParents(*this, _parentLoopInstruction, _parentConditionInstructions);
}

void ZR_Ins_BreakLoop::Function() {
    I_ZR_Instruction* loop = _parentLoopInstruction.get();
    if (!loop || !loop->InstructionBase()) {
        ExecuteNextInstruction();
        return;
    }
    for (const auto& c : _parentConditionInstructions)
        if (c && c->InstructionBase()) c->InstructionBase()->OnStackActive();
    loop->InstructionBase()->ExecuteNextInstruction();
}

} // namespace avicle
