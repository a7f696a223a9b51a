#pragma once

#include "platform/core/ObjectPool.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// The shared liveness record behind every Ref: it outlives the object and reads null once the
// object is destroyed.
struct Liveness {
    class Object* object = nullptr;
};

// Anything that lives in a scene: a node or a component. It has a name, a unique id and a
// destroyed flag; references to it are weak (see Ref).
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Nodes and components come from the pool of small objects (a scene makes and drops many).
    static void* operator new(std::size_t size) { return detail::poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::poolFree(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
        ::operator delete(p, align);
    }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    std::uint64_t id() const { return id_; }

    // True once the object has been destroyed (immediately or at the end of a frame).
    bool isDestroyed() const { return destroyed_; }
    // True once a deferred destroy was asked for; the object still lives until the frame ends.
    bool isDestroyPending() const { return destroyPending_; }

    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }

protected:
    std::string name_;

private:
    friend class Engine;
    friend class Node;
    void markDestroyed();

    std::uint64_t id_;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    std::shared_ptr<Liveness> liveness_;
};

} // namespace engine
