#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_Block;

// Something the pointer can press and drag: a block, a trigger, an operation or a palette item.
class I_ZR_Drag {
public:
    virtual ~I_ZR_Drag() = default;
    // The press has landed on it.
    virtual void OnPointerDown() = 0;
    // A secondary press, or a press held still.
    virtual void OnRightPointerDownOrHold() = 0;
    // The pointer moved while it is the current drag.
    virtual void OnDrag() = 0;
    // Released after a drag.
    virtual void OnPointerUp() = 0;
    virtual engine::Node* Transform() = 0;
    // The world x, y of its rectangle, measured against the spots' drop positions.
    virtual glm::vec2 RayPoint() = 0;
    // The block it moves, or none.
    virtual I_ZR_Block* Block() = 0;
    // The blocks it carries, filled when pressed (empty for palette items).
    virtual const std::vector<engine::Ref<I_ZR_Block>>& ChildBlocks() = 0;
};

} // namespace avicle
