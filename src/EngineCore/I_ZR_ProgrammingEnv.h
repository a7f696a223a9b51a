#pragma once

#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_Block;
class I_ZR_TargetObject;

// The canvas area that holds the blocks for one target object.
class I_ZR_ProgrammingEnv {
public:
    virtual ~I_ZR_ProgrammingEnv() = default;
    virtual engine::Node* Transform() = 0;
    virtual const std::vector<engine::Ref<I_ZR_Block>>& BlocksList() = 0;
    virtual I_ZR_TargetObject* TargetObject() = 0;
    virtual bool Visible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void UpdateBlocksList() = 0;
    virtual void ClearBlocks() = 0;
};

} // namespace avicle
