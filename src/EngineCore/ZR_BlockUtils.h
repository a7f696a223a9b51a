#pragma once

#include "EngineCore/BlockTypeEnum.h"

#include <vector>

namespace avicle {

class I_ZR_Block;
class I_ZR_Instruction;
} // namespace avicle
namespace engine {
class Node;
}
namespace avicle {

// Navigation in a block tree, and the palette's pictures of blocks (no state of its own).
class ZR_BlockUtils {
public:
    // The topmost block above: the trigger heading the stack, or a loose block.
    static I_ZR_Block* GetRootBlock(I_ZR_Block* block);
    // The block whose body holds this one; none for a block that is not nested in a body.
    static I_ZR_Block* GetEnclosingBlock(I_ZR_Block* block);
    // The instruction of the nearest enclosing block of that type; none when the climb stops first.
    static I_ZR_Instruction* GetParentInstructionOfType(I_ZR_Instruction* instruction, BlockTypeEnum type);
    // Every such instruction up the whole climb, nearest first.
    static std::vector<I_ZR_Instruction*> GetParentInstructionOfTypeAll(I_ZR_Instruction* instruction,
                                                                        BlockTypeEnum type);

    // Turns a copy of a block into an inert palette picture: its looks stay, its behaviour goes.
    static void RemoveEngineComponents(engine::Node& block);
    // Makes the picture a palette item.
    static void AddSelectionMenuComponents(engine::Node& block);

    // A copy of the block, its sections, inputs and nested blocks, loose in the same environment
    // 10 right and 10 up from it; a copied trigger's stack runs like any other.
    static I_ZR_Block* DuplicateBlock(I_ZR_Block* block);
    // A trigger's stack leaves the execution manager first; the block goes at the end of the frame.
    static void RemoveBlock(I_ZR_Block* block);
};

} // namespace avicle
