/*
 * Checks text measurement with DejaVu Sans: advances, kerning, wrapping, rich text tags, broken
 * input, glyph bitmaps and the preferred sizes of the text widgets. Advances and kerning come back
 * as fractions of the font size, and widths are their sum times the size. Expected values are
 * either font units or other calls to the metrics, which holds TextMetrics, TextLayout and the
 * widgets to the same arithmetic.
 */
#include "UiTestKit.h"

#include "platform/ui/Font.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// DejaVu Sans is drawn on a 2048-unit em.
constexpr float em(int units) {
    // Gives a length as a fraction of the font size: 1255 units is about 0.613, so an "a" is 6.13
    // wide at size 10.
    return static_cast<float>(units) / 2048.0f;
}

} // namespace

TEST(TextMetrics, AdvancesComeFromDejaVuSans) {
    // Stops the test when the font did not load: a font without its file measures with a fixed
    // advance, and the figures below would then say nothing.
    ASSERT_TRUE(Font::standard().loaded()) << "install fonts-dejavu-core or set AVICLE_FONT";
    struct Case {
        char32_t c;
        float advance;
    } cases[] = {
        {U' ', em(651)},  {U'a', em(1255)}, {U'i', em(569)},   {U'W', em(2025)},
        {U'0', em(1303)}, {U'é', em(1260)}, {U'\t', em(2604)}, {U'\n', 0.0f},
        // Not in the font: its missing-glyph box.
        {U'水', em(1229)},
    };
    // A tab is as wide as four spaces, 4 * 651 = 2604 units, and a line break has no advance.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.c));
        EXPECT_FLOAT_EQ(TextMetrics::advance(c.c), c.advance);
    }
    // A line is 2384 / 2048 = 1.164 times the font size, so 11.64 at size 10. The second argument
    // is a factor on that: 1.5 gives 17.46.
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(10), 10 * em(1901 + 483));
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(10, 1.5f), 15 * em(1901 + 483));
}

TEST(TextMetrics, KerningPullsPairsTogether) {
    struct Case {
        const char* pair;
        float kerning;
    } cases[] = {{"AV", em(-131)}, {"To", em(-348)}, {"LT", em(-282)}, {"ab", 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pair);
        // Goes through unsigned char because a plain char may be signed, and a byte above 127
        // would then become a huge code point.
        const char32_t l = static_cast<unsigned char>(c.pair[0]), r = static_cast<unsigned char>(c.pair[1]);
        EXPECT_FLOAT_EQ(TextMetrics::kerning(l, r), c.kerning);
        // Kerning is negative where a pair moves together: "AV" closes up by 131 units, 0.64 at
        // size 10.
        EXPECT_FLOAT_EQ(TextMetrics::width(c.pair, 10),
                        (TextMetrics::advance(l) + TextMetrics::advance(r) + c.kerning) * 10);
    }
    EXPECT_LT(TextMetrics::width("AV", 10), TextMetrics::width("AB", 10));
    // A line break parts a pair; a tag in rich text does not.
    EXPECT_FLOAT_EQ(TextMetrics::width("A\nV", 10), TextMetrics::advance(U'A') * 10);
    // This also shows that bold text measures like plain text, since the tagged V keeps its
    // advance and its kerning with the A.
    EXPECT_FLOAT_EQ(TextMetrics::width("A<b>V</b>", 10, true), TextMetrics::width("AV", 10));
}

TEST(TextMetrics, WidthScalesWithTheFontSizeAndTakesTheWidestLine) {
    EXPECT_FLOAT_EQ(TextMetrics::width("move", 28), 2 * TextMetrics::width("move", 14));
    EXPECT_LT(TextMetrics::width("iiii", 14), TextMetrics::width("WWWW", 14));
    EXPECT_FLOAT_EQ(TextMetrics::width("\t", 10), 4 * TextMetrics::width(" ", 10));
    // Lines are measured apart and the widest one counts, so the "ab" in front adds nothing.
    EXPECT_FLOAT_EQ(TextMetrics::width("ab\nabab", 10), TextMetrics::width("abab", 10));
}

TEST(TextMetrics, WrappingBreaksBeforeTheWordThatWouldPassTheWidth) {
    // At size 10 "aaaa" is 24.5 wide and a space 3.2.
    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    } cases[] = {
        {"", 0, 0},
        {"one line", 0, 1},
        {"two\nlines", 0, 2},
        {"aaaa aaaa aaaa", 0, 1},
        {"aaaa aaaa aaaa", 55, 2},
        {"aaaa aaaa aaaa", 52, 3},
        {"aaaa aaaa aaaa", 25, 3},
        // A word longer than the width breaks between characters.
        {"aaaaaaaaaa", 25, 3},
        // Kerning decides: kerned, "AVAV AVAV" is 54.1 wide; unkerned it would be 57.9.
        {"AVAV AVAV", 56, 1},
    };
    // A wrap width of 0 means no wrapping. Two words and their space take 24.5 + 3.2 + 24.5 =
    // 52.2, so 55 holds two words and 52 holds one. At 6.13 a letter, 25 holds four, which splits
    // ten letters into 4 + 4 + 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.wrapWidth));
        const TextMetrics::Size s = TextMetrics::measure(c.text, 10, 1, c.wrapWidth);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_FLOAT_EQ(s.height, TextMetrics::lineHeight(10) * static_cast<float>(c.lines));
        // Measuring and laying out must find the same number of lines, or text would be drawn
        // outside the height reserved for it. Empty text has no line and so no height.
        EXPECT_EQ(TextLayout::of(c.text, 10, 1, c.wrapWidth).lines.size(), static_cast<std::size_t>(c.lines));
    }
    // Spaces at a break take no room: the wrapped width is the widest word line.
    EXPECT_FLOAT_EQ(TextMetrics::measure("aaaa aaaa aaaa", 10, 1, 25).width, TextMetrics::width("aaaa", 10));
}

TEST(TextLayout, GlyphsSitWhereTheMetricsPutThem) {
    const TextLayout layout = TextLayout::of("To AV\nWave", 20, 1, 0);
    ASSERT_EQ(layout.lines.size(), 2u);
    const TextLayout::Line& first = layout.lines[0];
    // The space has a glyph of its own, while the line break ends the line without leaving one.
    ASSERT_EQ(first.glyphs.size(), 5u);
    EXPECT_FLOAT_EQ(first.glyphs[0].x, 0.0f);
    EXPECT_FLOAT_EQ(first.glyphs[1].x, (TextMetrics::advance(U'T') + TextMetrics::kerning(U'T', U'o')) * 20);
    const TextLayout::Glyph& last = first.glyphs.back();
    // The right edge of the last glyph is the line's width: no kerning or gap follows it.
    EXPECT_FLOAT_EQ(last.x + TextMetrics::advance(last.c) * 20, first.width);
    EXPECT_FLOAT_EQ(first.width, TextMetrics::width("To AV", 20));
    EXPECT_FLOAT_EQ(layout.size().width, TextMetrics::width("To AV\nWave", 20));
    EXPECT_FLOAT_EQ(layout.ascent, TextMetrics::ascent() * 20);
}

TEST(TextLayout, RichTextTagsGiveColourAndWeight) {
    const TextLayout layout = TextLayout::of("a<color=#ff000080>b<b>c</b></color>d<size=3>e</size>", 10, 1, 0, true);
    ASSERT_EQ(layout.lines.size(), 1u);
    const auto& g = layout.lines[0].glyphs;
    // The tags leave no glyphs behind, so the five letters a to e are all that remain.
    ASSERT_EQ(g.size(), 5u);
    // A glyph holds an index into the layout's style table, not the style itself.
    auto style = [&](int i) { return layout.styles[static_cast<std::size_t>(g[static_cast<std::size_t>(i)].style)]; };
    EXPECT_FALSE(style(0).hasColor);
    EXPECT_TRUE(style(1).hasColor);
    // The last two hex digits are the alpha: 80 is 128, hence 128 / 255.
    EXPECT_EQ(style(1).color, glm::vec4(1, 0, 0, 128.0f / 255.0f));
    // Styles nest: c is bold and keeps the colour opened before the b tag.
    EXPECT_TRUE(style(2).bold);
    EXPECT_TRUE(style(2).hasColor);
    EXPECT_FALSE(style(3).hasColor);
    EXPECT_FALSE(style(4).bold);

    struct Case {
        const char* text;
        bool ok;
        glm::vec4 color;
    } cases[] = {
        {"#fff", true, {1, 1, 1, 1}},   {"#00ff00", true, {0, 1, 0, 1}}, {"red", true, {1, 0, 0, 1}},
        {"#12345", false, {}},          {"#gg0000", false, {}},          {"nocolour", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        glm::vec4 out(-1);
        EXPECT_EQ(TextLayout::parseColor(c.text, out), c.ok);
        // The output is compared only for colours that parse; nothing is asked of it after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(out, c.color);
        }
    }
}

TEST(TextMetrics, TagsTakeNoRoomInRichText) {
    const std::string tagged = "<b>bold</b> and <color=#ff0000>red</color>";
    EXPECT_FLOAT_EQ(TextMetrics::width(tagged, 12, true), TextMetrics::width("bold and red", 12));
    // With rich text off the tags are ordinary characters and take up width.
    EXPECT_GT(TextMetrics::width(tagged, 12, false), TextMetrics::width("bold and red", 12));
    EXPECT_EQ(TextMetrics::measure(tagged, 12, 1, 40, true).lines, TextMetrics::measure("bold and red", 12, 1, 40).lines);
    // Angle brackets that are not tags stay text.
    EXPECT_EQ(TextMetrics::stripTags("a < b > c"), "a < b > c");
    EXPECT_EQ(TextMetrics::stripTags("1<2"), "1<2");
}

TEST(TextMetrics, BadSizesAndBrokenTextMeasureSafely) {
    // A negative, zero or NaN size yields zero width or no lines, so no such number spreads into a
    // layout.
    EXPECT_FLOAT_EQ(TextMetrics::width("abc", -3), 0.0f);
    EXPECT_FLOAT_EQ(TextMetrics::width("abc", NAN), 0.0f);
    EXPECT_EQ(TextMetrics::measure("abc", 0, 1, 0).lines, 0);
    EXPECT_TRUE(TextLayout::of("abc", -1, 1, 0).lines.empty());
    // A stray byte counts as one replacement character.
    const float replacement = TextMetrics::advance(0xFFFD) * 10;
    EXPECT_FLOAT_EQ(TextMetrics::width(std::string("a\xff"), 10),
                    TextMetrics::width("a", 10) + replacement + TextMetrics::kerning(U'a', 0xFFFD) * 10);
    // E6 opens a three-byte UTF-8 sequence that is cut off after two bytes. Each byte is replaced
    // on its own, which gives two advances and one kerning pair.
    EXPECT_FLOAT_EQ(TextMetrics::width(std::string("\xe6\xb0"), 10),
                    2 * replacement + TextMetrics::kerning(0xFFFD, 0xFFFD) * 10);
}

TEST(Font, AMissingFileMeasuresWithAFixedAdvance) {
    const Font missing("no/such/font.ttf");
    EXPECT_FALSE(missing.loaded());
    // A font without its file can still be measured, at 0.6 of the font size for this glyph, but
    // it has nothing to draw.
    EXPECT_FLOAT_EQ(missing.advance(U'W'), 0.6f);
    EXPECT_FLOAT_EQ(missing.kerning(U'A', U'V'), 0.0f);
    EXPECT_TRUE(missing.rasterize(U'A', 20).pixels.empty());
}

TEST(Font, GlyphsRasteriseInsideTheirBox) {
    const Font& font = Font::standard();
    const Font::Bitmap a = font.rasterize(U'A', 32);
    ASSERT_GT(a.width, 10);
    ASSERT_GT(a.height, 15);
    EXPECT_LT(a.top, 0); // above the baseline
    // The bitmap holds one coverage byte per pixel, row after row without padding, and at least
    // one pixel of the A is fully covered.
    EXPECT_EQ(a.pixels.size(), static_cast<std::size_t>(a.width * a.height));
    EXPECT_EQ(*std::max_element(a.pixels.begin(), a.pixels.end()), 255);
    EXPECT_TRUE(font.rasterize(U' ', 32).pixels.empty());
}

TEST(TextWidgets, PreferredSizesComeFromTheMetrics) {
    Harness h;
    registerUiComponents();
    Node& a = h.root("Plain");
    // A width of 30 holds one word of 24.5 but not two, which need 52.2.
    setSizeDelta(a, {30, 10});
    auto* plain = a.addComponent<Text>();
    plain->text = "aaaa aaaa aaaa";
    plain->fontSize = 10;
    // The preferred width ignores the wrapping and is that of the whole text on one line.
    EXPECT_FLOAT_EQ(plain->preferredWidth(), TextMetrics::width("aaaa aaaa aaaa", 10));
    // Wrapped at its 30-unit width: one word per line.
    EXPECT_FLOAT_EQ(plain->preferredHeight(), 3 * TextMetrics::lineHeight(10));
    plain->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(plain->preferredHeight(), TextMetrics::lineHeight(10));

    Node& b = h.root("Rich");
    auto* rich = b.addComponent<RichText>();
    rich->text = "<b>go</b>";
    // No font size is set on this component, so the expected width uses its default, 36.
    EXPECT_FLOAT_EQ(rich->preferredWidth(), TextMetrics::width("go", 36));
    rich->richText = false;
    EXPECT_FLOAT_EQ(rich->preferredWidth(), TextMetrics::width("<b>go</b>", 36));
}
