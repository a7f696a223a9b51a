#pragma once

#include "platform/core/ClassTable.h"
#include "platform/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

class Node;

// The type-independent part of a Ref, so that reflection can read and write any reference.
class RefBase {
public:
    Object* object() const { return live_ ? live_->object : nullptr; }
    explicit operator bool() const { return object() != nullptr; }
    void reset() { assign(nullptr); }
    // Points the reference at any object; reflection checks the kind first.
    void rebindUnchecked(const Object* o) { assign(o); }

protected:
    RefBase() = default;
    explicit RefBase(const Object* o) {
        if (o) live_ = o->liveness();
    }
    // A reference made from the interface it is read as: the interface is known already.
    RefBase(const Object* o, const void* cast) : RefBase(o) {
        if (o) {
            cast_ = const_cast<void*>(cast);
            castDone_ = true;
        }
    }
    void assign(const Object* o) {
        if (o)
            live_ = o->liveness();
        else
            live_.reset();
        cast_ = nullptr;
        castDone_ = false;
    }
    std::shared_ptr<Liveness> live_;
    // The interface a Ref<Interface> found on its target. It belongs to the liveness record the
    // ref holds now (one record per object, never reused while held) and is dropped whenever
    // the ref is pointed elsewhere, so a new object at a freed address is cast afresh.
    mutable void* cast_ = nullptr;
    mutable bool castDone_ = false;
};

// A weak reference to a node or component. It reads as null once its target is destroyed, so
// "missing or destroyed" is simply `if (!ref)`.
template <class T> class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(asObject(target), static_cast<const void*>(target)) {}
    // `target` found on `object` (the component it was cast from): the object behind the
    // interface is known, so nothing is cast again. Null `target` gives a null reference.
    Ref(T* target, const Object* object)
        : RefBase(target ? object : nullptr, static_cast<const void*>(target)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    Ref& operator=(T* target) {
        const Object* o = asObject(target);
        assign(o);
        if (o) {
            cast_ = const_cast<void*>(static_cast<const void*>(target));
            castDone_ = true;
        }
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    T* get() const {
        Object* o = object();
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(o);
        } else {
            // Interfaces are found once per target, not on every read.
            if (!o) return nullptr;
            if (!castDone_) {
                cast_ = static_cast<void*>(detail::crossCast<T>(o));
                castDone_ = true;
            }
            return static_cast<T*>(cast_);
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    // An exact match for a plain pointer, so that no compiler weighs it against comparing the
    // two as pointers through the conversion above.
    friend bool operator==(const Ref& a, T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    static const Object* asObject(const T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            return target;
        else
            return detail::crossCast<const Object>(target);
    }
};

} // namespace engine
