#pragma once

#include <memory>
#include <optional>
#include <string>

namespace avicle {

struct ZR_SerializableBlock;

// One header input of a saved block: its text, or the operation block that sits in it.
struct ZR_SerializableInput {
    bool isOperation = false;
    // The input's text; absent for an operation input.
    std::optional<std::string> value;
    // The operation block, when `isOperation`.
    std::shared_ptr<ZR_SerializableBlock> operation;
};

} // namespace avicle
