#pragma once

#include "EngineCore/BlockTypeEnum.h"

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_BlockLayout;
class I_ZR_BlockSection;
class I_ZR_Drag;
class I_ZR_Instruction;

// A block of a program: its node, its kind, its layout, its instruction, the section it sits
// in and its drag handle.
class I_ZR_Block {
public:
    virtual ~I_ZR_Block() = default;
    virtual engine::Node* Transform() = 0;
    virtual BlockTypeEnum Type() const = 0;
    virtual void SetType(BlockTypeEnum type) = 0;
    virtual I_ZR_BlockLayout* Layout() = 0;
    virtual I_ZR_Instruction* Instruction() = 0;
    virtual I_ZR_BlockSection* ParentSection() = 0;
    virtual I_ZR_Drag* Drag() = 0;
    virtual void SetShadowActive(bool value) = 0;
};

} // namespace avicle
