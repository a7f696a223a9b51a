/*
 * Decodes UTF-8, takes out rich-text tags and breaks text into lines, either to measure it or to
 * place its glyphs. Characters go from decodeText to forEachLine, which splits at newlines, and on
 * to wrapLine, which emits index ranges with their widths. TextMetrics::measure and TextLayout::of
 * both use this path when wrapping, so their line breaks agree. Unwrapped widths are summed in a
 * single pass without a buffer. Widths are kept in ems and multiplied by the font size last.
 */
#include "platform/ui/TextMetrics.h"

#include "platform/ui/Font.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {

// False for NaN, infinity, zero and negatives. An unusable font size gives an empty result, while
// an unusable wrap width means no wrapping.
bool usable(float v) {
    return std::isfinite(v) && v > 0.0f;
}

const Font& font() {
    return Font::standard();
}

// The character at `i` (advancing `i`); a broken sequence is one unknown character per byte.
char32_t nextChar(std::string_view s, std::size_t& i) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow; 4 marks a byte that can't
    // start a character. For C3 A9, extra is 1, c starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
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
    // Moves on by one byte only, so a valid character right after a broken one is still found. As
    // `i` grows on every path, the callers' loops end.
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
    // Skips the slash of a closing tag. A letter must follow, so "<3>", "<>" and "</>" stay text,
    // and in "<a<b>" the first bracket is text because another opens before the close.
    const std::size_t first = i + 1 < s.size() && s[i + 1] == '/' ? i + 2 : i + 1;
    const bool tagLike = (reopen == std::string_view::npos || reopen > close) && first < close &&
                         std::isalpha(static_cast<unsigned char>(s[first]));
    return tagLike ? close : std::string_view::npos;
}

// The characters of a text with its tags taken out; with `styles`, the look of each.
struct Decoded {
    std::u32string chars;
    // Runs parallel to `chars`, each entry an index into `styles`, whose entry 0 is the plain
    // look. It stays empty when styles aren't asked for.
    std::vector<int> styleOf;
    std::vector<TextLayout::Style> styles{TextLayout::Style{}};
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Applies one tag ("b", "/color", "color=#ff0000") to the stack of looks.
void applyTag(std::string_view tag, std::vector<TextLayout::Style>& stack) {
    const bool closing = !tag.empty() && tag[0] == '/';
    const std::string body = lower(closing ? tag.substr(1) : tag);
    const std::size_t eq = body.find('=');
    const std::string name = body.substr(0, eq);
    if (name != "b" && name != "i" && name != "color") return; // sizes and the rest draw plain
    if (closing) {
        // A closing tag takes off the top look whatever its name. The base look stays, so
        // stack.back() is valid even after stray closing tags.
        if (stack.size() > 1) stack.pop_back();
        return;
    }
    TextLayout::Style next = stack.back();
    if (name == "b") next.bold = true;
    if (name == "i") next.italic = true;
    if (name == "color" && eq != std::string::npos) {
        // Taken from the tag as written; `eq` fits it too, since an opening tag and its lowercased
        // body have the same length.
        std::string value = std::string(tag.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        glm::vec4 c;
        if (TextLayout::parseColor(value, c)) {
            next.hasColor = true;
            next.color = c;
        }
    }
    // Pushed even when the colour couldn't be read, so that the matching closing tag removes this
    // copy and not an outer look.
    stack.push_back(next);
}

Decoded decodeText(std::string_view s, bool richText, bool withStyles) {
    Decoded d;
    // A character takes at least one byte, so the byte count is enough room.
    d.chars.reserve(s.size());
    std::vector<TextLayout::Style> stack{TextLayout::Style{}};
    int current = 0;
    for (std::size_t i = 0; i < s.size();) {
        if (richText && s[i] == '<') {
            if (const std::size_t close = tagEnd(s, i); close != std::string_view::npos) {
                if (withStyles) {
                    applyTag(s.substr(i + 1, close - i - 1), stack);
                    const TextLayout::Style& st = stack.back();
                    auto same = [&](const TextLayout::Style& o) {
                        return o.bold == st.bold && o.italic == st.italic && o.hasColor == st.hasColor &&
                               o.color == st.color;
                    };
                    const auto it = std::find_if(d.styles.begin(), d.styles.end(), same);
                    // Worked out before the push below, which may invalidate the iterator. For a
                    // new look `it` is the end, so the index is the one the pushed entry will get.
                    current = static_cast<int>(it - d.styles.begin());
                    if (it == d.styles.end()) d.styles.push_back(st);
                }
                i = close + 1;
                continue;
            }
        }
        d.chars.push_back(nextChar(s, i));
        if (withStyles) d.styleOf.push_back(current);
    }
    return d;
}

// The width of chars[begin, end) in ems.
float runWidth(const std::u32string& chars, std::size_t begin, std::size_t end) {
    const Font& f = font();
    float w = 0.0f;
    for (std::size_t i = begin; i < end; ++i)
        w += (i > begin ? f.kerning(chars[i - 1], chars[i]) : 0.0f) + f.advance(chars[i]);
    return w;
}

// Greedy wrapping of the hard line chars[begin, end) at `limit` ems (no limit when not
// usable): `emit(first, last, width)` once per line, width in ems.
template <class Emit>
void wrapLine(const std::u32string& chars, std::size_t begin, std::size_t end, float limit, Emit emit) {
    // Example with every character 1 em wide, no kerning and a limit of 5: in "aa bb cc" the
    // second word ends at exactly 5 and fits, the third would reach 8, so (0, 5, 5) is emitted and
    // then (6, 8, 2). The space at the break belongs to neither line.
    const Font& f = font();
    if (!usable(limit)) {
        emit(begin, end, runWidth(chars, begin, end));
        return;
    }
    // Absorbs float rounding, such as that of a width multiplied by the font size and later
    // divided by it again, which could otherwise wrap text in a box of exactly its own width.
    constexpr float kSlack = 1e-4f;
    std::size_t lineStart = begin, lastWordEnd = begin;
    float x = 0.0f, widthAtWordEnd = 0.0f;
    bool hasWord = false;
    auto step = [&](std::size_t k) {
        return (k > lineStart ? f.kerning(chars[k - 1], chars[k]) : 0.0f) + f.advance(chars[k]);
    };
    std::size_t i = begin;
    while (i < end) {
        // Spaces widen the line but don't break it. Before a wrap they are dropped, since the
        // emitted range stops at the last word's end; at the end of the hard line they count.
        if (chars[i] == U' ') {
            x += step(i);
            ++i;
            continue;
        }
        std::size_t wordEnd = i;
        while (wordEnd < end && chars[wordEnd] != U' ')
            ++wordEnd;
        const float word = runWidth(chars, i, wordEnd);
        float joined = x + (i > lineStart ? f.kerning(chars[i - 1], chars[i]) : 0.0f) + word;
        // Needs an earlier word on the line, or a long first word would emit an empty line before
        // itself.
        if (hasWord && joined > limit + kSlack) {
            emit(lineStart, lastWordEnd, widthAtWordEnd);
            lineStart = i;
            x = 0.0f;
            joined = word;
        }
        if (joined > limit + kSlack) {
            // Too long for a line of its own: it breaks between characters.
            for (std::size_t k = i; k < wordEnd; ++k) {
                const float a = step(k);
                // The first test puts at least one character on each line, even when the limit is
                // narrower than a glyph. At 1 em each and a limit of 3, "abcdefg" becomes "abc",
                // "def" and "g", and the next word may still join the "g".
                if (k > lineStart && x + a > limit + kSlack) {
                    emit(lineStart, k, x);
                    lineStart = k;
                    x = 0.0f;
                    x += f.advance(chars[k]);
                } else {
                    x += a;
                }
            }
        } else {
            x = joined;
        }
        hasWord = true;
        lastWordEnd = wordEnd;
        widthAtWordEnd = x;
        i = wordEnd;
    }
    // Runs for an empty range too, so a blank line is counted, with width 0.
    emit(lineStart, end, x);
}

// Every line of the text as it is shown: hard lines, each wrapped.
template <class Emit>
void forEachLine(const std::u32string& chars, float limit, Emit emit) {
    std::size_t start = 0;
    // Goes one past the last character, so that the end closes a line as a newline does: "a\n"
    // gives two lines, the second one empty.
    for (std::size_t i = 0; i <= chars.size(); ++i) {
        if (i == chars.size() || chars[i] == U'\n') {
            std::size_t end = i;
            if (end > start && chars[end - 1] == U'\r') --end;
            wrapLine(chars, start, end, limit, emit);
            start = i + 1;
        }
    }
}

} // namespace

float TextMetrics::advance(char32_t c) {
    return font().advance(c);
}

float TextMetrics::kerning(char32_t left, char32_t right) {
    return font().kerning(left, right);
}

float TextMetrics::ascent() {
    return font().ascent();
}

// Negative spacing counts as 0, so a height can't turn negative through it.
float TextMetrics::lineHeight(float fontSize, float lineSpacing) {
    if (!usable(fontSize) || !std::isfinite(lineSpacing)) return 0.0f;
    return font().lineHeight() * fontSize * std::max(lineSpacing, 0.0f);
}

// Tags are not looked for here; their characters come out like the rest.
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
                // Stops on the closing bracket; the loop's own step moves past it. Copying single
                // bytes keeps UTF-8 intact because '<' can't occur inside a multi-byte character.
                i = close;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// Streamed: layouts ask for unwrapped widths of many texts on every rebuild.
float TextMetrics::width(std::string_view s, float fontSize, bool richText) {
    if (!usable(fontSize) || s.empty()) return 0.0f;
    const Font& f = font();
    float widest = 0.0f, line = 0.0f;
    // 0 means no left neighbour, so a line's first character gets no kerning. Tags leave it alone,
    // so characters on either side of a tag are still kerned as a pair.
    char32_t prev = 0;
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
            prev = 0;
        } else if (c != U'\r') {
            line += (prev ? f.kerning(prev, c) : 0.0f) + f.advance(c);
            prev = c;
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
        // One line more than there are newlines, so a trailing newline adds an empty line, as in
        // forEachLine.
        size.lines = 1 + static_cast<int>(std::count(utf8.begin(), utf8.end(), '\n'));
        size.height = static_cast<float>(size.lines) * lineHeight(fontSize, lineSpacing);
        return size;
    }
    const Decoded d = decodeText(utf8, richText, false);
    float widest = 0.0f;
    // The limit is handed over in ems: a width of 140 at font size 14 is 10.
    forEachLine(d.chars, wrapWidth / fontSize, [&](std::size_t, std::size_t, float w) {
        widest = std::max(widest, w);
        ++size.lines;
    });
    size.width = widest * fontSize;
    size.height = static_cast<float>(size.lines) * lineHeight(fontSize, lineSpacing);
    return size;
}

TextLayout::Size TextLayout::size() const {
    Size s;
    s.lines = static_cast<int>(lines.size());
    for (const Line& l : lines)
        s.width = std::max(s.width, l.width);
    s.height = static_cast<float>(s.lines) * lineHeight;
    return s;
}

TextLayout TextLayout::of(std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth,
                          bool richText) {
    TextLayout out;
    if (!usable(fontSize) || utf8.empty()) return out;
    out.fontSize = fontSize;
    out.lineHeight = TextMetrics::lineHeight(fontSize, lineSpacing);
    out.ascent = font().ascent() * fontSize;
    Decoded d = decodeText(utf8, richText, true);
    // Only the styles are moved out; the callback below still reads the characters and their style
    // indices.
    out.styles = std::move(d.styles);
    const Font& f = font();
    const float limit = usable(wrapWidth) ? wrapWidth / fontSize : 0.0f;
    forEachLine(d.chars, limit, [&](std::size_t first, std::size_t last, float w) {
        Line line;
        line.width = w * fontSize;
        float x = 0.0f;
        for (std::size_t k = first; k < last; ++k) {
            if (k > first) x += f.kerning(d.chars[k - 1], d.chars[k]);
            // The position is taken before the glyph's own advance is added and is relative to its
            // line. With advances of 0.5 em, no kerning and font size 20, glyphs sit at 0, 10 and
            // 20.
            line.glyphs.push_back({d.chars[k], x * fontSize, d.styleOf[k]});
            x += f.advance(d.chars[k]);
        }
        out.lines.push_back(std::move(line));
    });
    return out;
}

// Accepts the names below or '#' with 3, 4, 6 or 8 hex digits, in upper or lower case. On failure
// `color` is left untouched.
bool TextLayout::parseColor(std::string_view text, glm::vec4& color) {
    struct Named {
        const char* name;
        glm::vec4 value;
    };
    static const Named named[] = {
        {"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
    };
    const std::string name = lower(text);
    for (const Named& n : named) {
        if (name == n.name) {
            color = n.value;
            return true;
        }
    }
    if (name.empty() || name[0] != '#') return false;
    const std::string hex = name.substr(1);
    if (!std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return false;
    auto channel = [&](std::size_t at, std::size_t digits) {
        const std::string part = hex.substr(at, digits);
        const float v = static_cast<float>(std::strtoul(part.c_str(), nullptr, 16));
        // Both forms reach exactly 1 at their largest digit, and a short digit equals its doubled
        // form: 8 / 15 is the same as 0x88 / 255.
        return digits == 1 ? v / 15.0f : v / 255.0f;
    };
    if (hex.size() == 3 || hex.size() == 4) {
        // Without a fourth channel the colour is opaque.
        color = {channel(0, 1), channel(1, 1), channel(2, 1), hex.size() == 4 ? channel(3, 1) : 1.0f};
        return true;
    }
    if (hex.size() == 6 || hex.size() == 8) {
        color = {channel(0, 2), channel(2, 2), channel(4, 2), hex.size() == 8 ? channel(6, 2) : 1.0f};
        return true;
    }
    return false;
}

} // namespace engine
