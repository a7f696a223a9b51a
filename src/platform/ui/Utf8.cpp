/*
 * Steps through UTF-8 text by character and drops malformed bytes from it. The stepping functions
 * work on byte offsets and only look for continuation bytes, so they assume well-formed text;
 * valid is the one that checks whole sequences, through sequenceAt.
 */
#include "platform/ui/Utf8.h"

#include <algorithm>

namespace engine::utf8 {

namespace {
bool continuation(unsigned char c) {
    // Continuation bytes have the form 10xxxxxx, 0x80 to 0xBF.
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed sequence at `i`, 0 when there is none.
std::size_t sequenceAt(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = at(0);
    std::size_t n;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) low = 0xA0;  // overlong
        if (lead == 0xED) high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) low = 0x90;  // overlong
        if (lead == 0xF4) high = 0x8F; // past U+10FFFF
    } else {
        return 0;
    }
    // Checked before the later bytes are read: a sequence cut off by the end of the text counts as
    // malformed.
    if (i + n > s.size()) return 0;
    if (at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (!continuation(at(k))) return 0;
    return n;
}
} // namespace

std::size_t length(std::string_view s) {
    // A well-formed character has exactly one byte that is not a continuation: C3 A9 counts as 1.
    return static_cast<std::size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return !continuation(static_cast<unsigned char>(c)); }));
}

std::size_t next(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    ++i;
    while (i < s.size() && continuation(static_cast<unsigned char>(s[i])))
        ++i;
    return i;
}

std::size_t previous(std::string_view s, std::size_t i) {
    i = std::min(i, s.size());
    if (i == 0) return 0;
    --i;
    while (i > 0 && continuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

std::size_t floor(std::string_view s, std::size_t i) {
    if (i >= s.size()) return s.size();
    // An offset inside a character moves back to its lead byte; with C3 A9, 1 becomes 0.
    while (i > 0 && continuation(static_cast<unsigned char>(s[i])))
        --i;
    return i;
}

std::size_t offsetOf(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k)
        i = next(s, i);
    return i;
}

std::string valid(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceAt(s, i);
        if (n == 0) {
            // Only one byte is skipped, so what follows gets its own chance: in 41 C3 42, C3 is
            // dropped and 42 is kept.
            ++i;
            continue;
        }
        out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace engine::utf8
