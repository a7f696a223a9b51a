#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextRun{1};
constexpr std::uint64_t kIdsPerRun = 1024;

// Each thread takes ids in runs: unique across threads, rising within one, and no shared
// counter touched per object.
std::uint64_t takeId() {
    thread_local std::uint64_t next = 0, end = 0;
    if (next == end) {
        next = nextRun.fetch_add(kIdsPerRun);
        end = next + kIdsPerRun;
    }
    return next++;
}
} // namespace

Object::Object()
    : id_(takeId()), liveness_(std::allocate_shared<Liveness>(detail::PoolAllocator<Liveness>{})) {
    liveness_->object = this;
}

Object::~Object() {
    liveness_->object = nullptr;
}

void Object::markDestroyed() {
    destroyed_ = true;
    liveness_->object = nullptr;
}

} // namespace engine
