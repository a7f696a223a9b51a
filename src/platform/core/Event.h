#pragma once

#include "platform/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// A list of listeners called in the order they were added. A listener added twice runs twice;
// removal by identity (target object and method) takes one occurrence off.
template <class... Args> class Event {
public:
    using Fn = std::function<void(Args...)>;

    // A member function of an object. An engine object that has been destroyed is skipped.
    template <class C> void add(C* target, void (C::*method)(Args...)) {
        Listener l;
        l.target = target;
        std::memcpy(l.methodKey, &method, sizeof(method));
        l.methodSize = sizeof(method);
        if constexpr (std::is_base_of_v<Object, C>) l.live = target->liveness();
        l.fn = [target, method](Args... args) { (target->*method)(args...); };
        purgeDead();
        listeners_.push_back(std::move(l));
    }

    // A free function or lambda; `owner` identifies it for removal. When the owner is an engine
    // object (or an interface of one) the listener lives as long as it does: a `[this]` lambda
    // never runs after its component or node is destroyed.
    template <class O> void add(const O* owner, Fn fn) {
        Listener l;
        l.target = owner;
        if constexpr (std::is_base_of_v<Object, O>) {
            if (owner) l.live = owner->liveness();
        } else if constexpr (std::is_polymorphic_v<O>) {
            if (const auto* object = dynamic_cast<const Object*>(owner)) l.live = object->liveness();
        }
        l.fn = std::move(fn);
        purgeDead();
        listeners_.push_back(std::move(l));
    }
    void add(std::nullptr_t, Fn fn) { add(static_cast<const void*>(nullptr), std::move(fn)); }
    void add(Fn fn) { add(nullptr, std::move(fn)); }

    template <class C> void remove(C* target, void (C::*method)(Args...)) {
        purgeDead();
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->target == target && it->methodSize == sizeof(method) &&
                std::memcmp(it->methodKey, &method, sizeof(method)) == 0) {
                listeners_.erase(it);
                return;
            }
        }
    }

    // Every listener of this owner or target.
    void removeOwner(const void* owner) {
        std::erase_if(listeners_, [owner](const Listener& l) { return l.target == owner; });
    }

    void removeAll() { listeners_.clear(); }
    std::size_t count() const { return listeners_.size(); }

    // Listeners added or removed while it runs take effect from the next invoke.
    void invoke(Args... args) const {
        purgeDead();
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (l.live && !l.live->object) continue;
            l.fn(args...);
        }
    }

private:
    // Listeners whose object is gone can never run again; a new object at the same address must
    // not be mistaken for them.
    void purgeDead() const {
        std::erase_if(listeners_, [](const Listener& l) { return l.live && !l.live->object; });
    }
    struct Listener {
        const void* target = nullptr;
        unsigned char methodKey[32] = {};
        std::size_t methodSize = 0;
        std::shared_ptr<Liveness> live;
        Fn fn;
    };
    mutable std::vector<Listener> listeners_;
};

} // namespace engine
