/*
 * Interface to the header of a section, which keeps its items and its inputs in two separate
 * lists.
 */
#pragma once

#include "platform/core/Ref.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Outline;
}

namespace avicle {

class I_ZR_BlockSectionHeaderInput;
class I_ZR_BlockSectionHeaderItem;

class I_ZR_BlockSectionHeader {
public:
    virtual ~I_ZR_BlockSectionHeader() = default;
    virtual const std::vector<engine::Ref<I_ZR_BlockSectionHeaderItem>>& ItemsArray() = 0;
    virtual const std::vector<engine::Ref<I_ZR_BlockSectionHeaderInput>>& InputsArray() = 0;
    virtual glm::vec2 Size() = 0;
    virtual engine::Outline* Shadow() = 0;
    virtual void UpdateLayout() = 0;
    // Items and inputs are refreshed by separate calls, so a caller that needs both up to date
    // makes both.
    virtual void UpdateItemsArray() = 0;
    virtual void UpdateInputsArray() = 0;
};

} // namespace avicle
