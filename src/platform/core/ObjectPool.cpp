#include "platform/core/ObjectPool.h"

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_POOL_OFF 1
#endif
#endif

namespace engine::detail {

#ifdef ENGINE_POOL_OFF

void* poolAllocate(std::size_t size) {
    return ::operator new(size);
}
void poolFree(void* p, std::size_t) noexcept {
    ::operator delete(p);
}

#else

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = kPooledMax / kGrain;
// A fresh slab holds this many bytes of blocks of one size; slabs are never given back.
constexpr std::size_t kSlabBytes = 32 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that it is usable until the thread's very end and needs no destructor: the
// blocks left in a finished thread's lists stay with the process. Past its free list, a size
// takes its blocks in order from the rest of its newest slab, so that objects made one after
// another lie side by side.
struct Lists {
    FreeBlock* head[kClasses];
    char* next[kClasses];
    char* end[kClasses];
};
thread_local Lists lists{};

std::size_t classOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;
}

void* fromSlab(std::size_t cls) {
    const std::size_t block = (cls + 1) * kGrain;
    if (static_cast<std::size_t>(lists.end[cls] - lists.next[cls]) < block) {
        const std::size_t count = kSlabBytes / block > 0 ? kSlabBytes / block : 1;
        lists.next[cls] = static_cast<char*>(::operator new(block * count));
        lists.end[cls] = lists.next[cls] + block * count;
    }
    void* b = lists.next[cls];
    lists.next[cls] += block;
    return b;
}

} // namespace

void* poolAllocate(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kPooledMax) return ::operator new(size);
    const std::size_t cls = classOf(size);
    FreeBlock* b = lists.head[cls];
    if (!b) return fromSlab(cls);
    lists.head[cls] = b->next;
    return b;
}

void poolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0) size = 1;
    if (size > kPooledMax) {
        ::operator delete(p);
        return;
    }
    const std::size_t cls = classOf(size);
    auto* b = static_cast<FreeBlock*>(p);
    b->next = lists.head[cls];
    lists.head[cls] = b;
}

#endif

} // namespace engine::detail
