/*
 * Interface to the body of a section: the blocks inside it, its spot, its size and the section
 * that owns it.
 */
#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Node;
class Outline;
} // namespace engine

namespace avicle {

class I_ZR_Block;
class I_ZR_BlockSection;
class I_ZR_Spot;

class I_ZR_BlockSectionBody {
public:
    virtual ~I_ZR_BlockSectionBody() = default;
    // The body node's rectangle.
    virtual engine::Node* RectTransform() = 0;
    virtual glm::vec2 Size() = 0;
    // Callers get a reference to a kept list, so changing that vector in UpdateChildBlocksList can
    // invalidate iterators they still hold.
    virtual const std::vector<engine::Ref<I_ZR_Block>>& ChildBlocksArray() = 0;
    virtual I_ZR_Spot* Spot() = 0;
    virtual void SetSpot(I_ZR_Spot* spot) = 0;
    virtual I_ZR_BlockSection* BlockSection() = 0;
    virtual int ChildBlocksCount() const = 0;
    virtual engine::Outline* Shadow() = 0;
    virtual void UpdateChildBlocksList() = 0;
    virtual void UpdateLayout() = 0;
};

} // namespace avicle
