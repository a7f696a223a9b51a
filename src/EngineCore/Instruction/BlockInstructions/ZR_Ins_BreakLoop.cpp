#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_BreakLoop.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_BreakLoop::reflect(Reflector&) {}

namespace {
// The nearest enclosing loop, and the conditions between this block and that loop, nearest
// first. Conditions outside the loop are none of a break's business.
void findParents(ZR_Ins_BreakLoop& self, Ref<I_ZR_Instruction>& loop,
                 std::vector<Ref<I_ZR_Instruction>>& conditions) {
    loop = ZR_BlockUtils::GetParentInstructionOfType(&self, BlockTypeEnum::loop);
    conditions.clear();
    if (!loop) return;
    for (I_ZR_Block* b = ZR_BlockUtils::GetEnclosingBlock(self.Block()); b && b->Instruction() != loop.get();
         b = ZR_BlockUtils::GetEnclosingBlock(b))
        if (b->Type() == BlockTypeEnum::condition && b->Instruction())
            conditions.emplace_back(b->Instruction());
}
} // namespace

void ZR_Ins_BreakLoop::OnStackActive() {
    findParents(*this, _parentLoopInstruction, _parentConditionInstructions);
}
void ZR_Ins_BreakLoop::OnButtonStop() {
    findParents(*this, _parentLoopInstruction, _parentConditionInstructions);
}

// Leaves the innermost loop and resumes right after it. The conditions it leaves never see
// their end markers, so they are re-armed here; the loop too, so that entering it again
// starts its count afresh.
void ZR_Ins_BreakLoop::Function() {
    I_ZR_Instruction* loop = _parentLoopInstruction.get();
    if (!loop || !loop->InstructionBase()) {
        ExecuteNextInstruction();
        return;
    }
    for (const auto& c : _parentConditionInstructions)
        if (c && c->InstructionBase()) c->InstructionBase()->OnStackActive();
    loop->InstructionBase()->OnStackActive();
    loop->InstructionBase()->ExecuteNextInstruction();
}

} // namespace avicle
