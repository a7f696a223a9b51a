/*
 * Interface to a block's layout: its sections, colour and size, and the call that updates it.
 */
#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_BlockSection;

class I_ZR_BlockLayout {
public:
    virtual ~I_ZR_BlockLayout() = default;
    // The block node's rectangle.
    virtual engine::Node* RectTransform() = 0;
    // Returns a reference, so an implementation must keep the vector alive after the call.
    virtual const std::vector<engine::Ref<I_ZR_BlockSection>>& SectionsArray() = 0;
    virtual glm::vec4 Color() const = 0;
    virtual void SetColor(const glm::vec4& color) = 0;
    virtual glm::vec2 Size() = 0;
    virtual void UpdateLayout() = 0;
};

} // namespace avicle
