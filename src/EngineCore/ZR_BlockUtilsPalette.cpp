/*
 * Strips a block down to its looks by destroying its behaviour components, then lets it serve as a
 * palette item. Parts found throughout the tree go first and the components on the block's own
 * node last.
 */
#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/I_ZR_BlockSectionHeaderItem.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "editor/I_ZR_Drag.h"
#include "editor/I_ZR_Spot.h"
#include "editor/ZR_SpotOuterArea.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

namespace {
// The components are collected before the first is destroyed, then taken last found first; one
// that is already destroyed by its turn is skipped.
template <class T> void removeAllBelow(Node& root) {
    std::vector<T*> found = root.getComponentsInChildren<T>(true);
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (auto* c = dynamic_cast<Component*>(*it); c && !c->isDestroyed()) root.engine().destroyImmediate(c);
}
template <class T> void removeOn(Node& n) {
    // A node without such a component gives a null pointer, which the cast passes on, so nothing
    // happens.
    if (auto* c = dynamic_cast<Component*>(n.getComponent<T>())) n.engine().destroyImmediate(c);
}
} // namespace

void ZR_BlockUtils::RemoveEngineComponents(Node& block) {
    removeAllBelow<I_ZR_BlockSectionHeaderItem>(block);
    removeAllBelow<I_ZR_BlockSection>(block);
    removeAllBelow<I_ZR_BlockSectionBody>(block);
    removeAllBelow<I_ZR_BlockSectionHeader>(block);
    // The outer area loses its whole node, not just a component, before the remaining spots are
    // collected.
    if (auto* outer = block.getComponentInChildren<ZR_SpotOuterArea>(true)) block.engine().destroyImmediate(&outer->node());
    removeAllBelow<I_ZR_Spot>(block);
    removeOn<I_ZR_Drag>(block);
    removeOn<I_ZR_Instruction>(block);
    removeOn<I_ZR_BlockLayout>(block);
    removeOn<I_ZR_Block>(block);
    removeOn<I_ZR_BlocksStack>(block);
}

void ZR_BlockUtils::AddSelectionMenuComponents(Node& block) {
    block.addComponent<ZR_UI_SelectionBlock>();
}

} // namespace avicle
