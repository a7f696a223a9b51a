#pragma once

#include "editor/I_ZR_Drag.h"
#include "platform/core/Component.h"

namespace engine {
class ScrollRect;
}

namespace avicle {

class ZR_DragDropManager;
class ZR_UI_SelectionBlock;

// The drag of a palette item: moving it makes a new block from the item's template and drags
// that instead. A press released without moving makes nothing.
class ZR_DragSelectionBlock : public engine::Component, public I_ZR_Drag {
    ENGINE_COMPONENT(ZR_DragSelectionBlock)
public:
    void Awake() override;
    void Start() override;

    void OnPointerDown() override {}
    void OnRightPointerDownOrHold() override {}
    void OnDrag() override;
    void OnPointerUp() override {}
    engine::Node* Transform() override { return _transform ? _transform.get() : &node(); }
    glm::vec2 RayPoint() override;
    I_ZR_Block* Block() override { return nullptr; }
    const std::vector<engine::Ref<I_ZR_Block>>& ChildBlocks() override { return _none; }

protected:
    // The new block, made and handed the gesture; none without a template.
    engine::Node* CreateBlockAndDrag(bool variable);
    // What a variable item writes into its new block before it is dragged.
    virtual void Prepare(engine::Node&) {}

    engine::Ref<engine::Node> _transform;
    engine::Ref<ZR_UI_SelectionBlock> _uiSelectionBlock;
    engine::Ref<engine::ScrollRect> _scrollRect;
    engine::Ref<ZR_DragDropManager> _dragDropManager;
    std::vector<engine::Ref<I_ZR_Block>> _none;
};

} // namespace avicle
