/*
 * Copies and removes whole blocks while keeping the execution manager's stacks in step. A copy is
 * made by turning the block into a serializable record and building a new block from it.
 */
#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

namespace {
// Gives null as soon as the block, its instruction or the instruction base is missing.
I_ZR_BlocksStack* stackOf(I_ZR_Block* block) {
    I_ZR_Instruction* i = block ? block->Instruction() : nullptr;
    return i && i->InstructionBase() ? i->InstructionBase()->BlocksStack() : nullptr;
}
} // namespace

I_ZR_Block* ZR_BlockUtils::DuplicateBlock(I_ZR_Block* block) {
    if (!block || !block->Transform()) return nullptr;
    auto* env = block->Transform()->getComponentInParent<I_ZR_ProgrammingEnv>(true);
    // The environment is where the copy is built and what supplies the target object, so a block
    // outside one is not copied.
    if (!env) return nullptr;
    auto record = std::make_shared<const ZR_SerializableBlock>(ZR_BlocksSerializer::BlockToSerializable(block));
    I_ZR_Block* copy = ZR_BlocksSerializer::SerializableToBlock(record, env);
    if (!copy || !copy->Transform()) return nullptr;
    // A block at (100, 50) gets its copy at (110, 60), so the two do not cover each other.
    copy->Transform()->setPosition(block->Transform()->position() + glm::vec3(10.0f, 10.0f, 0.0f));
    if (copy->Type() == BlockTypeEnum::trigger)
        if (ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance())
            manager->AddToBlocksStackArray(stackOf(copy), env->TargetObject());
    return copy;
}

void ZR_BlockUtils::RemoveBlock(I_ZR_Block* block) {
    if (!block || !block->Transform()) return;
    if (block->Type() == BlockTypeEnum::trigger)
        if (ZR_ExecutionManager* manager = ZR_ExecutionManager::Instance())
            manager->RemoveFromBlocksStackList(stackOf(block));
    block->Transform()->engine().destroy(block->Transform());
}

} // namespace avicle
