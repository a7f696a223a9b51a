#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "editor/I_ZR_Drag.h"
#include "platform/core/Component.h"

namespace avicle {

class I_ZR_ProgrammingEnv;
class ZR_DragDropManager;

// What the drags of blocks, triggers and operations share: the cached node and block, the
// manager, the blocks carried, the context-menu request and the loose drop.
class ZR_Drag : public engine::Component, public I_ZR_Drag {
public:
    void Awake() override;
    void Start() override;

    // Takes the blocks at and below it along (the block first, then those nested in it).
    void OnPointerDown() override;
    // Asks for the block context menu (menu 0) on this block.
    void OnRightPointerDownOrHold() override;
    engine::Node* Transform() override { return _transform ? _transform.get() : &node(); }
    glm::vec2 RayPoint() override;
    I_ZR_Block* Block() override { return _block.get(); }
    const std::vector<engine::Ref<I_ZR_Block>>& ChildBlocks() override { return _childBlocks; }

protected:
    // Under the dragged-objects container, keeping where it stands on screen.
    void LiftToContainer();
    // A drop with no target: into the environment under the ray point, or, outside every
    // environment, the dragged thing is destroyed. The environment, or none.
    I_ZR_ProgrammingEnv* LooseDrop();
    // Local z 0 and no rotation, after every drop.
    void Settle();

    engine::Ref<engine::Node> _transform;
    engine::Ref<I_ZR_Block> _block;
    engine::Ref<ZR_DragDropManager> _dragDropManager;
    std::vector<engine::Ref<I_ZR_Block>> _childBlocks;
};

} // namespace avicle
