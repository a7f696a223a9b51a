/*
 * Turns the drag of a palette item into the drag of a freshly made block. OnDrag copies the
 * template, puts the copy in the drag container and makes the copy's own drag the manager's
 * current one, so the gesture goes on with the new block instead of the item. Variable items take
 * the same path and fill in their copy through Prepare.
 */
#include "editor/ZR_DragSelectionBlock.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "platform/core/Engine.h"
#include "platform/ui/ScrollRect.h"

namespace avicle {

using namespace engine;

void ZR_DragSelectionBlock::Awake() {
    _transform = &node();
    _uiSelectionBlock = getComponent<ZR_UI_SelectionBlock>();
    _scrollRect = node().getComponentInParent<ScrollRect>(true);
}

void ZR_DragSelectionBlock::Start() {
    _dragDropManager = ZR_DragDropManager::Instance();
}

glm::vec2 ZR_DragSelectionBlock::RayPoint() {
    const glm::vec3 p = Transform()->position();
    return {p.x, p.y};
}

void ZR_DragSelectionBlock::OnDrag() {
    CreateBlockAndDrag(false);
}

Node* ZR_DragSelectionBlock::CreateBlockAndDrag(bool variable) {
    // The palette holds still while a block is taken out of it (the viewer lets it scroll again
    // when the gesture ends).
    if (_scrollRect) {
        _scrollRect->stopMovement();
        _scrollRect->setEnabled(false);
    }
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    Node* tpl = _uiSelectionBlock ? _uiSelectionBlock->blockTemplate.get() : nullptr;
    if (!tpl || !_dragDropManager) return nullptr;
    Node& block = engine().instantiate(*tpl);
    block.setName(tpl->name());
    if (Node* container = _dragDropManager->DraggedObjectsTransform()) block.setParent(container, true);
    // The mark is what ZR_DragTrigger::OnPointerUp looks for before it registers a stack.
    if (!variable)
        if (auto* stack = block.getComponent<I_ZR_BlocksStack>()) stack->SetMarkToAdd(true);
    if (variable) Prepare(block);
    block.setLocalScale(glm::vec3(1.0f));
    block.setPosition(Transform()->position());
    if (I_ZR_Drag* drag = block.getComponent<I_ZR_Drag>()) {
        // The new drag never saw the press, so it is given one here before its first move.
        _dragDropManager->SetCurrentDrag(drag);
        drag->OnPointerDown();
        drag->OnDrag();
    }
    block.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    return &block;
}

} // namespace avicle
