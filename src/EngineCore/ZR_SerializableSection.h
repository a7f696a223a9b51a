#pragma once

#include "EngineCore/ZR_SerializableInput.h"

#include <vector>

namespace avicle {

struct ZR_SerializableBlock;

// One section of a saved block: the blocks in its body, in body order, and its header inputs.
struct ZR_SerializableSection {
    std::vector<ZR_SerializableBlock> childBlocks;
    std::vector<ZR_SerializableInput> inputs;
};

} // namespace avicle
