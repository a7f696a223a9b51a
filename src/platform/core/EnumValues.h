#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// The values of an enum are looked for in this span of numbers; an enum with values beyond it
// widens the span for itself (`template <> struct EnumSpan<KeyCode> { ... };`).
template <class E> struct EnumSpan {
    static constexpr int first = std::is_signed_v<std::underlying_type_t<E>> ? -16 : 0;
    static constexpr int last = 127;
};

// One named value of an enum.
struct EnumValue {
    std::int64_t value;
    std::string_view name;
};

// The named values of one enum, in increasing order, so that tools offer only those.
struct EnumValues {
    std::span<const EnumValue> values;
    bool contiguous = false; // every number from the first value to the last is a value

    bool contains(std::int64_t v) const {
        if (values.empty()) return false;
        if (contiguous) return v >= values.front().value && v <= values.back().value;
        for (const EnumValue& e : values)
            if (e.value == v) return true;
        return false;
    }
    std::string_view nameOf(std::int64_t v) const {
        for (const EnumValue& e : values)
            if (e.value == v) return e.name;
        return {};
    }
};

namespace detail {

template <auto V> constexpr std::string_view enumSignature() {
    return __PRETTY_FUNCTION__;
}

// The name of the enumerator V, or empty when V is a number no enumerator has: the compiler
// spells a named value by its name ("...V = engine::Image::Type::Sliced...") and any other one
// as a cast ("...V = (engine::Image::Type)7...").
template <auto V> constexpr std::string_view enumName() {
    std::string_view s = enumSignature<V>();
    const std::size_t at = s.find("V = ");
    if (at == std::string_view::npos) return {};
    s.remove_prefix(at + 4);
    s = s.substr(0, s.find_first_of(";]"));
    // clang spells an enum of an anonymous namespace "(anonymous namespace)::Mode::Flying":
    // a name, not a cast.
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    if (s.starts_with(anonymous)) s.remove_prefix(anonymous.size());
    if (s.empty() || s.front() == '(' || (s.front() >= '0' && s.front() <= '9') || s.front() == '-') return {};
    if (const std::size_t colons = s.rfind("::"); colons != std::string_view::npos) s.remove_prefix(colons + 2);
    return s;
}

template <class E, int... I> constexpr auto enumNames(std::integer_sequence<int, I...>) {
    return std::array<std::string_view, sizeof...(I)>{enumName<static_cast<E>(EnumSpan<E>::first + I)>()...};
}

template <class E> struct EnumTable {
    static constexpr auto names = enumNames<E>(
        std::make_integer_sequence<int, EnumSpan<E>::last - EnumSpan<E>::first + 1>{});
    static constexpr std::size_t count = [] {
        std::size_t n = 0;
        for (std::string_view name : names)
            if (!name.empty()) ++n;
        return n;
    }();
    static constexpr std::array<EnumValue, count> values = [] {
        std::array<EnumValue, count> out{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (!names[i].empty()) out[n++] = {EnumSpan<E>::first + static_cast<std::int64_t>(i), names[i]};
        return out;
    }();
    static constexpr bool contiguous = count > 0 && values[count - 1].value - values[0].value + 1 ==
                                                        static_cast<std::int64_t>(count);
};

} // namespace detail

template <class E> EnumValues enumValues() {
    using T = detail::EnumTable<E>;
    return {std::span<const EnumValue>(T::values.data(), T::count), T::contiguous};
}

} // namespace engine
