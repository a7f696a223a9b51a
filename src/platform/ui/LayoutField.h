#pragma once

#include <cstddef>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
class UiSystem;

// Something whose fields feed layouts. Its fields are LayoutFields: each write tells the
// interface layer, which, at the end of the frame's updates, compares the owner's stamp with the
// one it last saw and rebuilds the layout the owner feeds when they differ. Owners nobody wrote
// to cost nothing per frame.
class LayoutFieldWatch {
public:
    virtual ~LayoutFieldWatch() = default;
    // A hash of the values the layout reads.
    virtual std::size_t layoutStamp() const = 0;
    // Called when one of the fields was written (or may have been: handed out for editing or to
    // reflection). Cheap, and a no-op while the owner is not watched.
    void layoutFieldWritten();
    // Called by the layer at the end of the frame's updates for an owner written to since; the
    // stamp is compared after it.
    virtual void layoutFieldsNoticed() {}

private:
    friend class UiSystem;
    UiSystem* watcher_ = nullptr;
    Component* owner_ = nullptr;
    std::size_t watchedStamp_ = 0;
    bool queued_ = false;
};

// A field that feeds layouts: it reads as its value, and assigning it (or editing it in place
// through `edit()`) tells its owner. Reflection (scripts, the inspector, copies, files) reaches
// the value through `reflectedValue()`, which tells the owner too.
template <class T> class LayoutField {
public:
    explicit LayoutField(LayoutFieldWatch* owner, T value = T{}) : owner_(owner), value_(std::move(value)) {}
    LayoutField(const LayoutField&) = delete;
    LayoutField& operator=(const LayoutField& other) { return *this = other.value_; }

    template <class U>
        requires requires(T& t, U&& u) { t = std::forward<U>(u); }
    LayoutField& operator=(U&& value) {
        value_ = std::forward<U>(value);
        owner_->layoutFieldWritten();
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    const T* operator->() const { return &value_; }
    // The value for changing in place; the owner counts it as written.
    T& edit() {
        owner_->layoutFieldWritten();
        return value_;
    }
    T& reflectedValue() { return edit(); }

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
        requires(!std::is_same_v<U, LayoutField>) && requires(const T& t, const U& u) { t == u; }
    bool operator==(const U& other) const {
        return value_ == other;
    }
    bool operator==(const LayoutField& other) const { return value_ == other.value_; }
    // Joining texts.
    friend T operator+(const LayoutField& a, const T& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a.value_ + b;
    }
    friend T operator+(const T& a, const LayoutField& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a + b.value_;
    }
    friend T operator+(const LayoutField& a, const LayoutField& b)
        requires(!std::is_arithmetic_v<T>) && requires(const T& t) { t + t; }
    {
        return a.value_ + b.value_;
    }
    friend std::ostream& operator<<(std::ostream& out, const LayoutField& f)
        requires requires(std::ostream& o, const T& t) { o << t; }
    {
        return out << f.value_;
    }

private:
    LayoutFieldWatch* owner_;
    T value_;
};

} // namespace engine
