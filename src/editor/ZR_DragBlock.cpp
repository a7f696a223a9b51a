/*
 * Moves a block between stacks in two stages. While the pointer moves, DetectSpot lifts the block
 * at the end of the frame, picks the nearest spot, places the ghost and leaves its choice in the
 * manager's current spot. OnPointerUp reads that choice and puts the block in the same place, or
 * falls back to a loose drop. The two must sort spots alike: a body first, else after the block
 * that owns the spot.
 */
#include "editor/ZR_DragBlock.h"

#include "EngineCore/I_ZR_BlockSection.h"
#include "editor/I_ZR_Raycaster.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_SpotBlockBody.h"
#include "editor/ZR_SpotOuterArea.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

namespace {
// Puts `node` right after `after` among their siblings.
void placeAfter(Node& node, const Node& after) {
    // Both nodes must already share a parent. Moving a node from before `after` shifts `after`
    // back by one: from 1 with `after` at 3 it goes to 3, while from 5 it goes to 4.
    const int target = after.siblingIndex();
    node.setSiblingIndex(node.siblingIndex() < target ? target : target + 1);
}
} // namespace

void ZR_DragBlock::reflect(Reflector& r) {
    r.field("_isDetectingSpot", _isDetectingSpot);
}

void ZR_DragBlock::OnDrag() {
    // The flag stays set while a detection waits for the end of the frame, so further moves do not
    // start another.
    if (!_isDetectingSpot) startRoutine(DetectSpot());
}

Routine ZR_DragBlock::DetectSpot() {
    _isDetectingSpot = true;
    co_await EndOfFrame{};
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    ZR_DragDropManager* manager = _dragDropManager.get();
    if (!manager) {
        // Cleared on this way out too, or OnDrag would never start a detection again.
        _isDetectingSpot = false;
        co_return;
    }
    // The block leaves its stack; the blocks that followed it stay where they were.
    LiftToContainer();
    I_ZR_Raycaster* raycaster = manager->Raycaster();
    I_ZR_Spot* spot = raycaster ? raycaster->FindClosestSpotForBlock(*this, manager->detectionDistance) : nullptr;
    Node* ghost = manager->GhostBlockTransform();
    // With no spot both casts give null and the last branch runs.
    auto* body = dynamic_cast<ZR_SpotBlockBody*>(spot);
    auto* outer = dynamic_cast<ZR_SpotOuterArea*>(spot);
    if (body && body->Block() != Block()) {
        if (ghost) {
            ghost->setParent(body->Transform(), true);
            ghost->setLocalScale(glm::vec3(1.0f));
            ghost->setActive(true);
            // The top of the body, the same index OnPointerUp gives the block.
            ghost->setSiblingIndex(0);
        }
    } else if (outer && outer->Block() && outer->Block()->Transform() && outer->Block()->Transform()->parent()) {
        Node* after = outer->Block()->Transform();
        if (ghost) {
            ghost->setParent(after->parent(), true);
            ghost->setLocalScale(glm::vec3(1.0f));
            ghost->setActive(true);
            placeAfter(*ghost, *after);
        }
        if (I_ZR_BlockSection* section = outer->Block()->ParentSection()) section->UpdateLayout();
    } else {
        // No target, or the body of this very block: no ghost.
        if (ghost) ghost->setActive(false);
        // A rejected spot must not reach the manager, or the release would drop the block there.
        spot = nullptr;
    }
    manager->SetCurrentSpot(spot);
    _isDetectingSpot = false;
    if (ghost) {
        glm::vec3 p = ghost->localPosition();
        p.z = 0.0f;
        ghost->setLocalPosition(p);
        ghost->setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void ZR_DragBlock::OnPointerUp() {
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    ZR_DragDropManager* manager = _dragDropManager.get();
    I_ZR_Spot* spot = manager ? manager->CurrentSpot() : nullptr;
    Node& self = *Transform();
    if (spot && dynamic_cast<ZR_SpotBlockBody*>(spot)) {
        self.setParent(spot->Transform(), true);
        self.setSiblingIndex(0);
        manager->SetCurrentSpot(nullptr);
    } else if (spot && spot->Block() && spot->Block()->Transform() && spot->Block()->Transform()->parent()) {
        Node* after = spot->Block()->Transform();
        self.setParent(after->parent(), true);
        placeAfter(self, *after);
        manager->SetCurrentSpot(nullptr);
    } else {
        if (manager) manager->SetCurrentSpot(nullptr);
        // LooseDrop may have destroyed the block, so Settle must not touch it.
        if (!LooseDrop()) return;
    }
    Settle();
}

} // namespace avicle
