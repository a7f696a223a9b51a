#pragma once

#include "platform/core/Object.h"

#include <cstring>
#include <functional>
#include <memory>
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

    // A free function or lambda; `owner` identifies it for removal (and ties it to an object).
    void add(const void* owner, Fn fn) {
        Listener l;
        l.target = owner;
        l.fn = std::move(fn);
        listeners_.push_back(std::move(l));
    }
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
        std::vector<Listener> snapshot = listeners_;
        for (const Listener& l : snapshot) {
            if (l.live && !l.live->object) continue;
            l.fn(args...);
        }
    }

private:
    // Listeners whose object is gone can never run again; a new object at the same address must
    // not be mistaken for them.
    void purgeDead() {
        std::erase_if(listeners_, [](const Listener& l) { return l.live && !l.live->object; });
    }
    struct Listener {
        const void* target = nullptr;
        unsigned char methodKey[32] = {};
        std::size_t methodSize = 0;
        std::shared_ptr<Liveness> live;
        Fn fn;
    };
    std::vector<Listener> listeners_;
};

} // namespace engine
