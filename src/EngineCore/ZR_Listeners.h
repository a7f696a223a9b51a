#pragma once

#include "EngineCore/ZR_OpenTable.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace avicle {

// The listeners of one key of the event hub, called in the order they subscribed. Subscribing and
// leaving cost the same however many listen (every block of a program listens to several keys):
// a listener that leaves becomes a gap that publishing steps over, and gaps are swept away once
// they outnumber the listeners. A listener added or removed while a key is published takes effect
// from the next publication; one whose engine object is gone is never called again.
template <class... Args> class ZR_Listeners {
public:
    template <class C> void add(C* target, void (C::*method)(Args...)) {
        const std::size_t index = _slots.size();
        Slot& s = _slots.emplace_back();
        s.key = keyOf(target, method);
        if constexpr (std::is_base_of_v<engine::Object, C>) s.live = target->liveness();
        s.call = &callOn<C>;
        link(index);
        ++_live;
    }

    // Takes off the earliest subscription of that object and method still listening.
    template <class C> void remove(C* target, void (C::*method)(Args...)) {
        const Key key = keyOf(target, method);
        Chain* chain = _byKey.find(key);
        if (!chain) return;
        // Subscriptions of an object that is gone belong to it, not to a new one at its address.
        while (chain->head != kNone && gone(_slots[chain->head]))
            chain->head = _slots[chain->head].next;
        if (chain->head == kNone) {
            _byKey.erase(key);
            return;
        }
        const std::size_t index = chain->head;
        chain->head = _slots[index].next;
        if (chain->head == kNone) _byKey.erase(key);
        _slots[index].removed = true;
        _slots[index].removedAt = _published;
        --_live;
        sweep();
    }

    void invoke(Args... args) {
        // Listeners subscribed from here on wait for the next publication; those that leave
        // meanwhile are still called in this one.
        const std::size_t count = _slots.size();
        const std::uint64_t publication = ++_published;
        ++_publishing;
        for (std::size_t i = 0; i < count; ++i) {
            const Slot& s = _slots[i];
            if (s.removed && s.removedAt < publication) continue;
            if (s.live && !s.live->object) continue;
            s.call(s.key, args...);
        }
        --_publishing;
        sweep();
    }

    std::size_t count() const { return _live; }

private:
    struct Key {
        const void* target = nullptr;
        unsigned char method[16] = {};
        bool operator==(const Key& o) const {
            return target == o.target && std::memcmp(method, o.method, sizeof method) == 0;
        }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            std::uint64_t words[2];
            std::memcpy(words, k.method, sizeof words);
            std::size_t h = std::hash<const void*>()(k.target);
            h ^= std::hash<std::uint64_t>()(words[0]) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            h ^= std::hash<std::uint64_t>()(words[1]) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };
    struct Slot {
        Key key;
        std::shared_ptr<engine::Liveness> live;
        // Calls the key's method on the key's object: a subscription allocates nothing to call.
        void (*call)(const Key&, Args...) = nullptr;
        bool removed = false;
        std::uint64_t removedAt = 0; // the publication under way (or last made) when it left
        std::size_t next = kNone;    // the next subscription of the same object and method
    };
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // The subscriptions of one object and method, oldest first, linked through their slots.
    struct Chain {
        std::size_t head = kNone, tail = kNone;
    };
    // The chains by key in one open-addressed table: subscribing allocates nothing but the odd
    // growth of the table.
    using ChainTable = ZR_OpenTable<Key, Chain, KeyHash>;

    template <class C> static Key keyOf(C* target, void (C::*method)(Args...)) {
        static_assert(sizeof(method) <= sizeof(Key::method), "a member function pointer fits a key");
        Key k;
        k.target = target;
        std::memcpy(k.method, &method, sizeof(method));
        return k;
    }

    template <class C> static void callOn(const Key& k, Args... args) {
        C* target = static_cast<C*>(const_cast<void*>(k.target));
        void (C::*method)(Args...);
        std::memcpy(&method, k.method, sizeof method);
        (target->*method)(args...);
    }

    // Puts the slot at the end of the chain of its object and method.
    void link(std::size_t index) {
        Chain& chain = *_byKey.add(_slots[index].key, Chain{}).first;
        if (chain.head == kNone)
            chain.head = index;
        else
            _slots[chain.tail].next = index;
        chain.tail = index;
    }

    bool gone(const Slot& s) const { return s.removed || (s.live && !s.live->object); }

    // Sweeps the gaps out once they are as many as the listeners, never while publishing (the
    // publication in progress walks the slots by index).
    void sweep() {
        if (_publishing != 0 || _slots.size() < 16 || _slots.size() - _live < _live) return;
        std::deque<Slot> kept;
        for (Slot& s : _slots)
            if (!gone(s)) kept.push_back(std::move(s));
        _slots = std::move(kept);
        _byKey.clear();
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            _slots[i].next = kNone;
            link(i);
        }
        _live = _slots.size();
    }

    // A deque: a listener subscribing while a publication runs never moves the one being called.
    std::deque<Slot> _slots;
    ChainTable _byKey;
    std::size_t _live = 0;
    std::uint64_t _published = 0;
    int _publishing = 0;
};

} // namespace avicle
