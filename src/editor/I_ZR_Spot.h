#pragma once

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_Block;

// A place where a dragged block or operation can be dropped.
class I_ZR_Spot {
public:
    virtual ~I_ZR_Spot() = default;
    // The spot's node.
    virtual engine::Node* Transform() = 0;
    // The point to which the distance of a dragged thing is measured.
    virtual glm::vec2 DropPosition() = 0;
    // The block that owns the spot, or none.
    virtual I_ZR_Block* Block() = 0;
};

} // namespace avicle
