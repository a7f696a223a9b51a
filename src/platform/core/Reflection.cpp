/*
 * Turns argument text into values without throwing: unreadable text gives false or 0.
 */
#include "platform/core/Reflection.h"

#include <charconv>
#include <cmath>
#include <string>

namespace engine {

bool parseBoolArg(std::string_view t) {
    return t == "1" || t == "true" || t == "True" || t == "TRUE";
}

long long parseIntArg(std::string_view t) {
    long long v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // Parsing stops at the first character that does not fit, so "12.7" gives 12 here.
    if (r.ec == std::errc()) return v;
    const double d = parseFloatArg(t);
    return std::isfinite(d) ? static_cast<long long>(d) : 0;
}

double parseFloatArg(std::string_view t) {
    double v = 0.0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // from_chars also accepts "inf" and "nan", which become 0.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

} // namespace engine
