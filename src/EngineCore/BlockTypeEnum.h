/*
 * Kinds of block, with fixed numbers, as I_ZR_Block::Type reports them.
 */
#pragma once

#include <cstdint>

namespace avicle {

enum class BlockTypeEnum : std::int32_t {
    simple = 0,
    condition = 1,
    loop = 2,
    operation = 3,
    trigger = 4,
    none = 5
};

} // namespace avicle
