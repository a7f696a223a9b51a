#pragma once

#include <cstdint>

namespace avicle {

// Notifications about one block: a stack's run starting (with its trigger) and ending (with the
// block of its last instruction).
enum class ZREventTypesBlock : std::int32_t {
    OnStackExecutionStart = 0,
    OnStackExecutionEnd = 1,
};

} // namespace avicle
