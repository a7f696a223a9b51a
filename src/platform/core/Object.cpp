#include "platform/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object()
    : id_(nextId++), liveness_(std::allocate_shared<Liveness>(detail::PoolAllocator<Liveness>{})) {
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
