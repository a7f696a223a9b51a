/*
 * Interface to one item in a block's header: its node and its size.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_BlockSectionHeaderItem {
public:
    virtual ~I_ZR_BlockSectionHeaderItem() = default;
    virtual engine::Node* Transform() = 0;
    virtual glm::vec2 Size() = 0;
};

} // namespace avicle
