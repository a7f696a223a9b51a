/*
 * While an operation is dragged, OnDrag keeps the manager's current spot on the closest input
 * within the detection distance and outlines it. OnPointerUp reads that spot and either takes the
 * input's place in its header or lands loose. A covered input is hidden, not destroyed, and
 * _usedSpot remembers it so that the next drag or OnDisable can show it again.
 */
#include "editor/ZR_DragOperation.h"

#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_SpotBlockInput.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_DragOperation::reflect(Reflector& r) {
    r.ref("_usedSpot", _usedSpot);
}

void ZR_DragOperation::OnDrag() {
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    ZR_DragDropManager* manager = _dragDropManager.get();
    // The operation's sibling index has to be read while it still stands in the header, so this
    // comes ahead of the lift.
    if (ZR_SpotBlockInput* input = _usedSpot.get()) {
        // Pulled out of an input: the input comes back where the operation stood.
        input->Transform()->setSiblingIndex(Transform()->siblingIndex());
        input->Transform()->setActive(true);
        _usedSpot = nullptr;
    }
    LiftToContainer();
    if (!manager) return;
    auto* raycaster = dynamic_cast<ZR_Raycaster*>(manager->Raycaster());
    I_ZR_Spot* spot =
        raycaster ? raycaster->FindClosestSpotOfType<ZR_SpotBlockInput>(*this, manager->detectionDistance) : nullptr;
    auto* current = dynamic_cast<ZR_SpotBlockInput*>(manager->CurrentSpot());
    if (auto* input = dynamic_cast<ZR_SpotBlockInput*>(spot)) {
        // The old outline goes only when the target changes; the same input found again keeps its
        // own.
        if (current && current != input) current->SetOutline(false);
        manager->SetCurrentSpot(input);
        input->SetOutline(true);
    } else if (manager->CurrentSpot()) {
        // The current spot may be of another kind and have no outline to clear, but it is dropped
        // either way.
        if (current) current->SetOutline(false);
        manager->SetCurrentSpot(nullptr);
    }
}

void ZR_DragOperation::OnPointerUp() {
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    ZR_DragDropManager* manager = _dragDropManager.get();
    auto* input = manager ? dynamic_cast<ZR_SpotBlockInput*>(manager->CurrentSpot()) : nullptr;
    if (input && input->Transform()->parent()) {
        Node& header = *input->Transform()->parent();
        Transform()->setParent(&header, true);
        Transform()->setSiblingIndex(input->Transform()->siblingIndex());
        input->SetOutline(false);
        _usedSpot = input;
        input->Transform()->setActive(false);
        manager->SetCurrentSpot(nullptr);
    } else {
        if (!LooseDrop()) return;
    }
    Settle();
}

void ZR_DragOperation::OnDisable() {
    // An operation that goes gives its input back (unless the input goes with it).
    if (ZR_SpotBlockInput* input = _usedSpot.get()) {
        if (!input->node().isDestroyPending()) input->Transform()->setActive(true);
        _usedSpot = nullptr;
    }
    if (node().isDestroyPending()) return;
    ZR_DragDropManager* manager = ZR_DragDropManager::Instance();
    Node* container = manager ? manager->DraggedObjectsTransform() : nullptr;
    // Outside the drag container the node itself is switched off too; inside it the active flag
    // stays as it is.
    if (Transform()->parent() != container) node().setActive(false);
}

} // namespace avicle
