/*
 * Formats numbers as text; secondsText builds on fixedText.
 */
#include "racing/TimeText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace avicle {

std::string fixedText(double value, int decimals) {
    if (!std::isfinite(value)) return "0";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    // "-0.00" reads as a negative time that is not one.
    std::string out = text;
    // The search finds nothing only when the text holds just minus, zeros and point: -0.004 at two
    // decimals becomes "0.00", while "-0.01" keeps its sign.
    if (out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string secondsText(double seconds) {
    return fixedText(seconds, 2) + " sec";
}

std::string plainNumber(float value) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

} // namespace avicle
