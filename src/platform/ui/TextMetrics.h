#pragma once

#include <string>
#include <string_view>

namespace engine {

// How much room text takes, the same headless and on screen (the window draws every glyph at
// these advances). The rule:
// - every character has a fixed advance in ems: printable ASCII from the table in
//   TextMetrics.cpp (narrow "i" 0.26 to wide "W" 0.92, space 0.28, digits 0.56), a tab four
//   spaces, wide East Asian characters 1.0, any other character 0.6, control characters 0;
// - a line is as wide as the sum of its advances times the font size;
// - a line is 1.2 × font size × line spacing high; n lines are n times that; empty text has no
//   line;
// - wrapping breaks before the word that would pass the width (a word longer than the width
//   breaks between characters); spaces at a break take no room;
// - with rich text on, tags ("<b>", "<color=#f00>", "</size>" …) take no room.
class TextMetrics {
public:
    struct Size {
        float width = 0.0f;
        float height = 0.0f;
        int lines = 0;
    };

    // The advance of one character at font size 1.
    static float advance(char32_t c);
    static float lineHeight(float fontSize, float lineSpacing = 1.0f);
    // The widest line, without wrapping.
    static float width(std::string_view utf8, float fontSize, bool richText = false);
    // Lines and size when wrapped at `wrapWidth` (0 or less: no wrapping).
    static Size measure(std::string_view utf8, float fontSize, float lineSpacing, float wrapWidth,
                        bool richText = false);
    static std::string stripTags(std::string_view utf8);
    static std::u32string decode(std::string_view utf8);
};

} // namespace engine
