/*
 * Interface to one input in a block's header, whose value can be read as a number, as text or as
 * both together in ZR_InputValues.
 */
#pragma once

#include "EngineCore/ZR_InputValues.h"

#include <string>

namespace engine {
class Node;
}

namespace avicle {

class I_ZR_Spot;

class I_ZR_BlockSectionHeaderInput {
public:
    virtual ~I_ZR_BlockSectionHeaderInput() = default;
    virtual engine::Node* Transform() = 0;
    virtual I_ZR_Spot* Spot() = 0;
    virtual float FloatValue() = 0;
    virtual std::string StringValue() = 0;
    virtual ZR_InputValues InputValues() = 0;
    virtual void UpdateValues() = 0;
};

} // namespace avicle
