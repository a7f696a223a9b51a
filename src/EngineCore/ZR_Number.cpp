#include "EngineCore/ZR_Number.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace avicle::ZR_Number {

bool TryParse(std::string_view t, float& value) {
    value = 0.0f;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (t.empty()) return false;
    if (t.front() == '+') t.remove_prefix(1);
    if (t.empty() || t.front() == '+') return false;
    // from_chars never looks at the locale; no hex, no infinities.
    double d = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), d, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(d)) return false;
    // A number too large for a float ("1e39") is text, like any other word: its number stays 0.
    const float f = static_cast<float>(d);
    if (!std::isfinite(f)) return false;
    value = f;
    return true;
}

std::string Format(double value) {
    // Values are floats: a result beyond a float's range is infinite, written as a word that
    // reads back as text.
    const float f = static_cast<float>(value);
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    if (f == 0.0f) return "0";
    // Shortest text that reads back as the same float.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general);
    std::string s(buf, r.ptr);
    // Exponents only for very large or small magnitudes, like the general format.
    if (s.find('e') != std::string::npos && std::abs(value) >= 1e-5 && std::abs(value) < 1e15) {
        const auto r2 = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
        s.assign(buf, r2.ptr);
    }
    return s;
}

bool IsTrue(std::string_view text) {
    return text == "1" || text == "true";
}

} // namespace avicle::ZR_Number
