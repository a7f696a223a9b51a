#include "platform/core/ObjectPool.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

// Blocks of every size, handed out, written whole, freed every other one and handed out again:
// no block overlaps another, whatever its size, and each keeps what was written into it.
TEST(ObjectPool, BlocksOfEverySizeKeepTheirBytesToThemselves) {
    struct Block {
        unsigned char* p;
        std::size_t size;
        unsigned char mark;
    };
    std::vector<Block> blocks;
    unsigned char mark = 1;
    auto take = [&](std::size_t size) {
        auto* p = static_cast<unsigned char*>(detail::poolAllocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
        std::memset(p, mark, size);
        blocks.push_back({p, size, mark});
        mark = static_cast<unsigned char>(mark % 250 + 1);
    };
    for (int round = 0; round < 3; ++round)
        for (std::size_t size = 1; size <= detail::kPooledMax + 40; size += 7)
            take(size);
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        detail::poolFree(blocks[i].p, blocks[i].size);
    std::vector<Block> kept;
    for (std::size_t i = 1; i < blocks.size(); i += 2)
        kept.push_back(blocks[i]);
    blocks = kept;
    for (std::size_t size = detail::kPooledMax + 40; size >= 1 && size <= detail::kPooledMax + 40; size -= 5)
        take(size);
    for (const Block& b : blocks)
        ASSERT_TRUE(std::all_of(b.p, b.p + b.size, [&](unsigned char c) { return c == b.mark; })) << b.size;
    for (const Block& b : blocks)
        detail::poolFree(b.p, b.size);
}
