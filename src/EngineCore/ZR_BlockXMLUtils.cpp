#include "EngineCore/ZR_BlockXMLUtils.h"

#include "EngineCore/ZR_Number.h"

#include <charconv>
#include <cmath>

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
} // namespace

float ZR_BlockXMLUtils::StringToFloat(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    float value = 0.0f;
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
        const std::size_t comma = text.find(',');
        v[i] = StringToFloat(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return v;
}

std::string ZR_BlockXMLUtils::Vector3ToString(const glm::vec3& v) {
    return "(" + twoDecimals(v.x) + ", " + twoDecimals(v.y) + ", " + twoDecimals(v.z) + ")";
}

} // namespace avicle
