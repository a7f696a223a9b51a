/*
 * Interface to one section of a block, linking the header and body it holds with the block it
 * belongs to.
 */
#pragma once

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_Block;
class I_ZR_BlockSectionBody;
class I_ZR_BlockSectionHeader;

class I_ZR_BlockSection {
public:
    virtual ~I_ZR_BlockSection() = default;
    // The section node's rectangle.
    virtual engine::Node* RectTransform() = 0;
    // Header and body come as plain pointers, which can be null.
    virtual I_ZR_BlockSectionHeader* Header() = 0;
    virtual I_ZR_BlockSectionBody* Body() = 0;
    virtual glm::vec2 Size() = 0;
    virtual I_ZR_Block* Block() = 0;
    virtual void UpdateLayout() = 0;
};

} // namespace avicle
