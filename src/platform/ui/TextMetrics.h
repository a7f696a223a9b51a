#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How much room text takes, the same headless and on screen: advances, kerning and line
// height come from the standard font (DejaVu Sans, see Font), and the window draws each glyph
// where `layout` puts it. The rule:
// - a line is as wide as its characters' advances plus the kerning of each neighbouring pair,
//   times the font size (a tab is four spaces, control characters take no room);
// - a line is the font's line height (ascent − descent + gap, about 1.164 em) × font size ×
//   line spacing high; n lines are n times that; empty text has no line;
// - wrapping breaks before the word that would pass the width (a word longer than the width
//   breaks between characters); spaces at a break take no room;
// - with rich text on, tags ("<b>", "<color=#f00>", "</size>" …) take no room and do not
//   part the pairs around them.
class TextMetrics {
public:
    struct Size {
        float width = 0.0f;
        float height = 0.0f;
        int lines = 0;
    };

    // The advance of one character at font size 1.
    static float advance(char32_t c);
    // The kerning between two neighbours at font size 1 (negative: closer).
    static float kerning(char32_t left, char32_t right);
    // Above the baseline, at font size 1.
    static float ascent();
    static float lineHeight(float fontSize, float lineSpacing = 1.0f);
    // The widest line, without wrapping.
    static float width(std::string_view utf8, float fontSize, bool richText = false);
    // Lines and size when wrapped at `wrapWidth` (0 or less: no wrapping).
    static Size measure(std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth,
                        bool richText = false);
    static std::string stripTags(std::string_view utf8);
    static std::u32string decode(std::string_view utf8);
};

// Where every character of a text goes, for drawing: the lines as `measure` breaks them.
struct TextLayout {
    using Size = TextMetrics::Size;
    // The look rich-text tags give a run of characters.
    struct Style {
        bool bold = false;
        bool italic = false;
        bool hasColor = false;
        glm::vec4 color{1.0f};
    };
    struct Glyph {
        char32_t c = 0;
        float x = 0.0f; // the pen position from the line's start, at the font size
        int style = 0;
    };
    struct Line {
        std::vector<Glyph> glyphs;
        float width = 0.0f;
    };

    std::vector<Line> lines;
    std::vector<Style> styles; // styles[0] is the plain look
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    float ascent = 0.0f; // from a line's top to its baseline
    Size size() const;

    static TextLayout of(std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth,
                         bool richText = false);
    // "#rgb", "#rrggbb", "#rrggbbaa" or a colour name ("red", "white" …); false when unknown.
    static bool parseColor(std::string_view text, glm::vec4& color);

};

} // namespace engine
