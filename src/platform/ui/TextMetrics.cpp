#include "platform/ui/TextMetrics.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace engine {

namespace {

// Advances of ' ' (32) to '~' (126), in thousandths of an em.
constexpr int kAsciiAdvance[95] = {
    280, 300, 380, 620, 560, 840, 680, 220, 340, 340, 440, 600, 280, 360, 280, 360, // space to /
    560, 560, 560, 560, 560, 560, 560, 560, 560, 560,                               // 0 to 9
    300, 300, 600, 600, 600, 480, 900,                                              // : to @
    660, 640, 660, 700, 580, 560, 720, 720, 300, 360, 640, 540, 820,                // A to M
    720, 760, 600, 760, 640, 600, 580, 700, 640, 920, 640, 600, 600,                // N to Z
    340, 360, 340, 600, 500, 500,                                                   // [ to `
    540, 580, 500, 580, 550, 320, 580, 580, 260, 260, 520, 260, 880,                // a to m
    580, 560, 580, 580, 380, 480, 360, 580, 520, 760, 520, 520, 480,                // n to z
    400, 300, 400, 600,                                                             // { to ~
};

bool isWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool usable(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// The character at `i` (advancing `i`); a broken sequence is one unknown character per byte.
char32_t nextChar(std::string_view s, std::size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const std::size_t extra = b < 0x80           ? 0
                              : (b >> 5) == 0x6  ? 1
                              : (b >> 4) == 0xE  ? 2
                              : (b >> 3) == 0x1E ? 3
                                                 : 4;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = extra < 4 && i + extra < s.size();
    for (std::size_t k = 1; ok && k <= extra; ++k) {
        const unsigned char cont = static_cast<unsigned char>(s[i + k]);
        ok = (cont >> 6) == 0x2;
        c = (c << 6) | (cont & 0x3Fu);
    }
    if (!ok) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return c;
}

// The end of a tag starting at `i` ("<b>", "</color>", "<size=20>"), or npos when the angle
// bracket there is text.
std::size_t tagEnd(std::string_view s, std::size_t i) {
    const std::size_t close = s.find('>', i + 1);
    if (close == std::string_view::npos) return close;
    const std::size_t reopen = s.find('<', i + 1);
    const std::size_t first = i + 1 < s.size() && s[i + 1] == '/' ? i + 2 : i + 1;
    const bool tagLike = (reopen == std::string_view::npos || reopen > close) && first < close &&
                         std::isalpha(static_cast<unsigned char>(s[first]));
    return tagLike ? close : std::string_view::npos;
}

std::vector<std::u32string> splitLines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t c : text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    return lines;
}

float lineAdvance(const std::u32string& line) {
    float w = 0.0f;
    for (char32_t c : line)
        w += TextMetrics::advance(c);
    return w;
}

// Greedy wrapping of one line at `limit` ems; the number of lines it takes.
int wrappedLines(const std::u32string& line, float limit) {
    constexpr float kSlack = 1e-4f;
    int lines = 1;
    float x = 0.0f, spaces = 0.0f;
    bool hasWord = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == U' ') {
            spaces += TextMetrics::advance(U' ');
            ++i;
            continue;
        }
        std::size_t end = i;
        float word = 0.0f;
        while (end < line.size() && line[end] != U' ')
            word += TextMetrics::advance(line[end++]);
        if (hasWord && x + spaces + word > limit + kSlack) {
            ++lines;
            x = 0.0f;
            spaces = 0.0f;
        }
        x += spaces;
        spaces = 0.0f;
        if (x + word > limit + kSlack) {
            for (std::size_t k = i; k < end; ++k) {
                const float a = TextMetrics::advance(line[k]);
                if (x > 0.0f && x + a > limit + kSlack) {
                    ++lines;
                    x = 0.0f;
                }
                x += a;
            }
        } else {
            x += word;
        }
        hasWord = true;
        i = end;
    }
    return lines;
}

} // namespace

float TextMetrics::advance(char32_t c) {
    if (c >= 32 && c <= 126) return static_cast<float>(kAsciiAdvance[c - 32]) / 1000.0f;
    if (c == U'\t') return 4.0f * advance(U' ');
    if (c < 32 || (c >= 0x7F && c < 0xA0)) return 0.0f;
    return isWide(c) ? 1.0f : 0.6f;
}

float TextMetrics::lineHeight(float fontSize, float lineSpacing) {
    if (!usable(fontSize) || !std::isfinite(lineSpacing)) return 0.0f;
    return 1.2f * fontSize * std::max(lineSpacing, 0.0f);
}

std::u32string TextMetrics::decode(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        out.push_back(nextChar(s, i));
    return out;
}

std::string TextMetrics::stripTags(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '<') {
            if (const std::size_t close = tagEnd(s, i); close != std::string_view::npos) {
                i = close;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

float TextMetrics::width(std::string_view s, float fontSize, bool richText) {
    if (!usable(fontSize) || s.empty()) return 0.0f;
    float widest = 0.0f, line = 0.0f;
    for (std::size_t i = 0; i < s.size();) {
        if (richText && s[i] == '<') {
            if (const std::size_t close = tagEnd(s, i); close != std::string_view::npos) {
                i = close + 1;
                continue;
            }
        }
        const char32_t c = nextChar(s, i);
        if (c == U'\n') {
            widest = std::max(widest, line);
            line = 0.0f;
        } else {
            line += advance(c);
        }
    }
    return std::max(widest, line) * fontSize;
}

TextMetrics::Size TextMetrics::measure(std::string_view utf8, float fontSize, float lineSpacing,
                                       float wrapWidth, bool richText) {
    Size size;
    if (!usable(fontSize) || utf8.empty()) return size;
    if (!usable(wrapWidth)) {
        size.width = width(utf8, fontSize, richText);
        size.lines = 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
        size.height = static_cast<float>(size.lines) * lineHeight(fontSize, lineSpacing);
        return size;
    }
    const std::string stripped = richText ? stripTags(utf8) : std::string(utf8);
    const std::u32string text = decode(stripped);
    const bool wrap = usable(wrapWidth);
    float widest = 0.0f;
    for (const std::u32string& line : splitLines(text)) {
        widest = std::max(widest, lineAdvance(line));
        size.lines += wrap ? wrappedLines(line, wrapWidth / fontSize) : 1;
    }
    size.width = wrap ? std::min(widest * fontSize, wrapWidth) : widest * fontSize;
    size.height = static_cast<float>(size.lines) * lineHeight(fontSize, lineSpacing);
    return size;
}

} // namespace engine
