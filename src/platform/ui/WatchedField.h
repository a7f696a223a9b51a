#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// A field some system must hear of when it is written: it reads as its value, and assigning it
// (or editing it in place through `edit()`) calls `Written` on its owner. Reflection (scripts,
// the inspector, copies, files) reaches the value through `reflectedValue()`, which counts as a
// write too.
// One per owner class and way of telling it.
template <class Owner, void (Owner::*Written)()> struct WrittenKey {
    static constexpr char key = 0;
};

template <class T, class Owner, void (Owner::*Written)()> class WatchedField {
public:
    explicit WatchedField(Owner* owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    WatchedField(const WatchedField&) = delete;
    WatchedField& operator=(const WatchedField& other) { return *this = other.value_; }

    template <class U>
        requires requires(T& t, U&& u) { t = std::forward<U>(u); }
    WatchedField& operator=(U&& value) {
        value_ = std::forward<U>(value);
        (owner_->*Written)();
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }
    // The value for changing in place; the owner counts it as written.
    T& edit() {
        (owner_->*Written)();
        return value_;
    }
    T& reflectedValue() { return edit(); }

    // Whom a write tells.
    Owner* owner() const { return owner_; }
    // The same for every watched field that tells an owner of this class this way, when the
    // owner counts writes told again before it took them in as one (`kWritesRepeatAsOne`); null
    // when every telling counts.
    static const void* repeatKey() {
        if constexpr (requires { Owner::kWritesRepeatAsOne; })
            return &WrittenKey<Owner, Written>::key;
        else
            return nullptr;
    }

    // What the text fields are read with most.
    bool empty() const
        requires requires(const T& t) { t.empty(); }
    {
        return value_.empty();
    }
    std::size_t size() const
        requires requires(const T& t) { t.size(); }
    {
        return value_.size();
    }
    const char* c_str() const
        requires requires(const T& t) { t.c_str(); }
    {
        return value_.c_str();
    }
    operator std::string_view() const
        requires requires(const T& t) { std::string_view(t); }
    {
        return value_;
    }

    template <class U>
        requires(!std::is_same_v<U, WatchedField>) && requires(const T& t, const U& u) { t == u; }
    bool operator==(const U& other) const {
        return value_ == other;
    }
    bool operator==(const WatchedField& other) const { return value_ == other.value_; }
    // Joining texts.
    friend T operator+(const WatchedField& a, const T& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a.value_ + b;
    }
    friend T operator+(const T& a, const WatchedField& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a + b.value_;
    }
    friend T operator+(const WatchedField& a, const WatchedField& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a.value_ + b.value_;
    }
    friend std::ostream& operator<<(std::ostream& out, const WatchedField& f)
        requires requires(std::ostream& o, const T& t) { o << t; }
    {
        return out << f.value_;
    }

private:
    Owner* owner_;
    T value_;
};

} // namespace engine
