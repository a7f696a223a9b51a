#pragma once

#include "EngineCore/I_ZR_Block.h"
#include "editor/I_ZR_Drag.h"
#include "editor/I_ZR_Spot.h"
#include "platform/core/Component.h"

namespace avicle {

class ZR_DragDropManager;

// What the five spot kinds share: the cached node and block, the drag-and-drop manager, and
// their place in its spot list while enabled.
class ZR_Spot : public engine::Component, public I_ZR_Spot {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Node* Transform() override { return _transform ? _transform.get() : &node(); }
    // The world x, y of its own rectangle.
    glm::vec2 DropPosition() override;
    I_ZR_Block* Block() override;
    // The nearest drag at or above the spot: the block the spot belongs to.
    I_ZR_Drag* Owner();

protected:
    // The block and the drag it belongs to, looked up the first time they are asked for: a load
    // makes thousands of spots that no drag may ever look at.
    void findOwners();

    bool _ownersFound = false;
    engine::Ref<engine::Node> _transform;
    engine::Ref<I_ZR_Block> _block;
    engine::Ref<ZR_DragDropManager> _dragDropManager;
    engine::Ref<I_ZR_Drag> _owner;
};

} // namespace avicle
