#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace engine::detail {

// Memory for the many small things a scene is made of (nodes, components, their liveness
// records), kept in free lists per size once freed instead of going back to the system's heap:
// copying a block of thirty objects then costs thirty list pops. Lists are per thread; what one
// thread frees joins that thread's lists. Sizes above kPooledMax, and every size in builds with
// the address sanitizer (so that it still sees every object's lifetime), use the heap.
inline constexpr std::size_t kPooledMax = 1024;
void* poolAllocate(std::size_t size);
void poolFree(void* p, std::size_t size) noexcept;

// For std::allocate_shared: the control block and its object come from the pool.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(poolAllocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { poolFree(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

} // namespace engine::detail

namespace engine {
class Node;
class Component;
// The children of a node, the roots of a scene and the components of a node: lists whose room
// comes from the pool too.
using NodeList = std::vector<std::unique_ptr<Node>, detail::PoolAllocator<std::unique_ptr<Node>>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, detail::PoolAllocator<std::unique_ptr<Component>>>;
} // namespace engine
