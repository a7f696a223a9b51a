#include "EngineCore/ZR_BlockXMLUtils.h"

#include "EngineCore/ZR_Number.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace avicle {

namespace {
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string twoDecimals(float f) {
    // A position that is not a number is saved where it can be read back from: the origin.
    if (!std::isfinite(f)) f = 0.0f;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 2);
    std::string s(buf, r.ptr);
    if (s == "-0.00") s = "0.00";
    return s;
}

// "-120.50" and its kind, as positions are written: a whole number divided by a power of ten.
// Both are exact doubles and the division rounds once, so it gives the double nearest to the
// text, as the full reader does. False for any other text.
bool fixedPoint(std::string_view text, float& value) {
    static constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint64_t whole = 0;
    const auto digits = [&] {
        const char* from = p;
        for (; p != end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
        return p - from;
    };
    const std::ptrdiff_t ints = digits();
    std::ptrdiff_t decimals = 0;
    if (p != end && *p == '.') {
        ++p;
        decimals = digits();
        if (decimals == 0) return false; // "5."
    }
    // At most 15 digits: the whole number stays exact in a double.
    if (p != end || ints == 0 || ints + decimals > 15 ||
        decimals >= static_cast<std::ptrdiff_t>(std::size(kPowers)))
        return false;
    const double d = static_cast<double>(whole) / kPowers[decimals];
    value = static_cast<float>(negative ? -d : d);
    return true;
}
} // namespace

float ZR_BlockXMLUtils::StringToFloat(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    float value = 0.0f;
    if (fixedPoint(text, value)) return value;
    ZR_Number::TryParse(text, value);
    return value;
}

glm::vec3 ZR_BlockXMLUtils::StringToVector3(std::string_view text) {
    while (!text.empty() && (blank(text.front()) || text.front() == '('))
        text.remove_prefix(1);
    while (!text.empty() && (blank(text.back()) || text.back() == ')'))
        text.remove_suffix(1);
    glm::vec3 v{0.0f};
    for (int i = 0; i < 3; ++i) {
        // A few characters each: looked through in place rather than handed to a search.
        std::size_t comma = 0;
        while (comma < text.size() && text[comma] != ',')
            ++comma;
        v[i] = StringToFloat(text.substr(0, comma));
        if (comma == text.size()) break;
        text.remove_prefix(comma + 1);
    }
    return v;
}

std::string ZR_BlockXMLUtils::Vector3ToString(const glm::vec3& v) {
    return "(" + twoDecimals(v.x) + ", " + twoDecimals(v.y) + ", " + twoDecimals(v.z) + ")";
}

} // namespace avicle
