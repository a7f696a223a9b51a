#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;

TEST(TextMetrics, WidthIsTheSumOfTheAdvancesTimesTheFontSize) {
    EXPECT_FLOAT_EQ(TextMetrics::width("ab", 10),
                    (TextMetrics::advance(U'a') + TextMetrics::advance(U'b')) * 10);
    EXPECT_FLOAT_EQ(TextMetrics::width("move", 28), 2 * TextMetrics::width("move", 14));
    EXPECT_LT(TextMetrics::width("iiii", 14), TextMetrics::width("WWWW", 14));
    EXPECT_FLOAT_EQ(TextMetrics::width("\t", 10), 4 * TextMetrics::width(" ", 10));
    EXPECT_FLOAT_EQ(TextMetrics::width("水", 10), 10.0f);
    EXPECT_FLOAT_EQ(TextMetrics::width("é", 10), 6.0f);
    // The widest line counts.
    EXPECT_FLOAT_EQ(TextMetrics::width("ab\nabab", 10), TextMetrics::width("abab", 10));
}

TEST(TextMetrics, LinesAreOnePointTwoTimesTheFontSizeHigh) {
    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    } cases[] = {
        {"", 0, 0},
        {"one line", 0, 1},
        {"two\nlines", 0, 2},
        {"aaaa aaaa aaaa", 0, 1},
        // "aaaa" is 21.6 wide at size 10: two words fit in 50, the third breaks.
        {"aaaa aaaa aaaa", 50, 2},
        {"aaaa aaaa aaaa", 25, 3},
        // A word longer than the width breaks between characters.
        {"aaaaaaaaaa", 25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.wrapWidth));
        const TextMetrics::Size s = TextMetrics::measure(c.text, 10, 1, c.wrapWidth);
        EXPECT_EQ(s.lines, c.lines);
        EXPECT_FLOAT_EQ(s.height, 12.0f * static_cast<float>(c.lines));
    }
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(10, 1.5f), 18.0f);
}

TEST(TextMetrics, TagsTakeNoRoomInRichText) {
    const std::string tagged = "<b>bold</b> and <color=#ff0000>red</color>";
    EXPECT_FLOAT_EQ(TextMetrics::width(tagged, 12, true), TextMetrics::width("bold and red", 12));
    EXPECT_GT(TextMetrics::width(tagged, 12, false), TextMetrics::width("bold and red", 12));
    // Angle brackets that are not tags stay text.
    EXPECT_EQ(TextMetrics::stripTags("a < b > c"), "a < b > c");
    EXPECT_EQ(TextMetrics::stripTags("1<2"), "1<2");
}

TEST(TextMetrics, BadSizesAndBrokenTextMeasureSafely) {
    EXPECT_FLOAT_EQ(TextMetrics::width("abc", -3), 0.0f);
    EXPECT_FLOAT_EQ(TextMetrics::width("abc", NAN), 0.0f);
    EXPECT_EQ(TextMetrics::measure("abc", 0, 1, 0).lines, 0);
    // A stray byte counts as one unknown character.
    EXPECT_FLOAT_EQ(TextMetrics::width(std::string("a\xff"), 10), TextMetrics::width("a", 10) + 6.0f);
    EXPECT_FLOAT_EQ(TextMetrics::width(std::string("\xe6\xb0"), 10), 12.0f);
}

TEST(TextWidgets, PreferredSizesComeFromTheMetrics) {
    Harness h;
    registerUiComponents();
    Node& a = h.root("Plain");
    setSizeDelta(a, {30, 10});
    auto* plain = a.addComponent<Text>();
    plain->text = "aaaa aaaa aaaa";
    plain->fontSize = 10;
    EXPECT_FLOAT_EQ(plain->preferredWidth(), TextMetrics::width("aaaa aaaa aaaa", 10));
    // Wrapped at its 30-unit width: one word per line.
    EXPECT_FLOAT_EQ(plain->preferredHeight(), 36.0f);
    plain->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_FLOAT_EQ(plain->preferredHeight(), 12.0f);

    Node& b = h.root("Rich");
    auto* rich = b.addComponent<RichText>();
    rich->text = "<b>go</b>";
    EXPECT_FLOAT_EQ(rich->preferredWidth(), TextMetrics::width("go", 36));
    rich->richText = false;
    EXPECT_FLOAT_EQ(rich->preferredWidth(), TextMetrics::width("<b>go</b>", 36));
}
