/*
 * Lifts a trigger while it is dragged, without looking for a spot, and on release drops it loose
 * and registers its stack with the execution manager if the stack is marked.
 */
#include "editor/ZR_DragTrigger.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_ExecutionManager.h"

namespace avicle {

using namespace engine;

void ZR_DragTrigger::Awake() {
    ZR_Drag::Awake();
    _blocksStack = getComponent<I_ZR_BlocksStack>();
}

void ZR_DragTrigger::Start() {
    ZR_Drag::Start();
    _executionManager = ZR_ExecutionManager::Instance();
}

void ZR_DragTrigger::OnDrag() {
    LiftToContainer();
}

void ZR_DragTrigger::OnPointerUp() {
    I_ZR_ProgrammingEnv* env = LooseDrop();
    // Without an environment there is no target object for the stack, so neither the registration
    // nor Settle runs.
    if (!env) return;
    I_ZR_BlocksStack* stack = _blocksStack.get();
    // The stack of the block's instruction, when it has one.
    if (I_ZR_Block* b = Block())
        if (I_ZR_Instruction* i = b->Instruction())
            if (I_ZR_InstructionBase* base = i->InstructionBase())
                if (base->BlocksStack()) stack = base->BlocksStack();
    if (stack && stack->MarkToAdd()) {
        // Start may have run before there was a manager, so it is looked up again.
        if (!_executionManager) _executionManager = ZR_ExecutionManager::Instance();
        if (_executionManager) _executionManager->AddToBlocksStackArray(stack, env->TargetObject());
    }
    Settle();
}

} // namespace avicle
