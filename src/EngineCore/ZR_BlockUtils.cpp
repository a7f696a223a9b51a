/*
 * Climbs from a block to the blocks around it in two ways. GetRootBlock follows the parent section
 * a block reports, while GetEnclosingBlock looks at the node directly above and accepts it only if
 * it carries a section body. The searches by type repeat that second step.
 */
#include "EngineCore/ZR_BlockUtils.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/I_ZR_InstructionBase.h"
#include "platform/core/Node.h"

namespace avicle {

I_ZR_Block* ZR_BlockUtils::GetRootBlock(I_ZR_Block* block) {
    // A depth bound guards against a tree that loops through bad data.
    for (int guard = 0; block && guard < 10000; ++guard) {
        I_ZR_BlockSection* section = block->ParentSection();
        I_ZR_Block* above = section ? section->Block() : nullptr;
        // A block that is reported as its own parent counts as the top.
        if (!above || above == block) return block;
        block = above;
    }
    return block;
}

// Only the direct parent is tested, so a climb built on this ends at the first block whose parent
// node has no body.
I_ZR_Block* ZR_BlockUtils::GetEnclosingBlock(I_ZR_Block* block) {
    if (!block || !block->Transform()) return nullptr;
    engine::Node* parent = block->Transform()->parent();
    if (!parent) return nullptr;
    auto* body = parent->getComponent<I_ZR_BlockSectionBody>();
    if (!body || !body->BlockSection()) return nullptr;
    return body->BlockSection()->Block();
}

namespace {
I_ZR_Block* blockOf(I_ZR_Instruction* instruction) {
    if (!instruction || !instruction->InstructionBase()) return nullptr;
    return instruction->InstructionBase()->Block();
}
} // namespace

I_ZR_Instruction* ZR_BlockUtils::GetParentInstructionOfType(I_ZR_Instruction* instruction,
                                                            BlockTypeEnum type) {
    // The climb starts one level up, so the instruction's own block is not tested first; a null
    // instruction gives no start and the result is null.
    for (I_ZR_Block* b = GetEnclosingBlock(blockOf(instruction)); b; b = GetEnclosingBlock(b))
        if (b->Type() == type) return b->Instruction();
    return nullptr;
}

std::vector<I_ZR_Instruction*> ZR_BlockUtils::GetParentInstructionOfTypeAll(I_ZR_Instruction* instruction,
                                                                            BlockTypeEnum type) {
    std::vector<I_ZR_Instruction*> out;
    for (I_ZR_Block* b = GetEnclosingBlock(blockOf(instruction)); b; b = GetEnclosingBlock(b))
        if (b->Type() == type) out.push_back(b->Instruction());
    return out;
}

} // namespace avicle
