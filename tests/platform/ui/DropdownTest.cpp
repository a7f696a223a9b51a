/*
 * Tests a drop-down through its value, its caption, its change event and the list that a click
 * opens. The fixture builds one with the options up, down and left and records the reported
 * values. setValue() clamps, updates the caption and reports a change; a direct write to the
 * fields is picked up by the next frame. The list tests work out in pixels which row a click hits.
 */
#include "UiTestKit.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A drop-down 160 × 30 centred at (200, 400) with a caption text.
struct DropdownWidget : ::testing::Test {
    // Declared before the harness and so destroyed after it, because the listener writes here.
    std::vector<int> changes;
    Harness h;
    Node* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;

    void SetUp() override {
        canvas = &uitest::overlayCanvas(h);
        uitest::eventSystem(h);
        Node& n = uitest::imageBox(*canvas, "Dropdown", {200, 400}, {160, 30});
        Node& label = n.addChild("Label");
        setRect(label, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        caption = label.addComponent<Text>();
        // Keeps the caption out of hit testing, so that presses land on the box's image.
        caption->raycastTarget = false;
        dropdown = n.addComponent<Dropdown>();
        dropdown->captionText = caption;
        dropdown->addOptions({"up", "down", "left"});
        dropdown->onValueChanged.add([this](int v) { changes.push_back(v); });
        h.frame();
    }
    void click(glm::vec2 at) {
        h.pointerDown(0, at);
        h.frame();
        h.pointerUp(0, at);
        h.frame();
    }
};

} // namespace

TEST_F(DropdownWidget, TheCaptionFollowsTheValue) {
    EXPECT_EQ(caption->text, "up");
    dropdown->setValue(2);
    EXPECT_EQ(caption->text, "left");
    EXPECT_EQ(dropdown->selectedText(), "left");
    dropdown->setValueWithoutNotify(1);
    EXPECT_EQ(caption->text, "down");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // Written directly (a script, a loaded program): shown after the frame's updates.
    dropdown->value = 0;
    h.frame();
    EXPECT_EQ(caption->text, "up");
    dropdown->options[0].text = "forward";
    h.frame();
    EXPECT_EQ(caption->text, "forward");
}

TEST_F(DropdownWidget, ValuesOutsideTheListAreClamped) {
    struct Case {
        // Indexes run from 0 to 2, so 7 becomes 2 and -4 becomes 0. Each case changes the value,
        // hence four reports.
        int set, expected;
    } cases[] = {{1, 1}, {7, 2}, {-4, 0}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        dropdown->setValue(c.set);
        EXPECT_EQ(dropdown->value, c.expected);
    }
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 0, 2}));
    dropdown->value = 99;
    // A direct write is clamped too, but only when a frame runs.
    h.frame();
    EXPECT_EQ(dropdown->value, 2);
}

TEST_F(DropdownWidget, ClearingAndAddingOptionsRefreshTheCaption) {
    dropdown->setValue(2);
    dropdown->clearOptions();
    EXPECT_EQ(dropdown->value, 0);
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(dropdown->selectedText(), "");
    dropdown->setValue(3); // no options: nothing to choose
    EXPECT_EQ(dropdown->value, 0);
    dropdown->addOptions({"a", "b"});
    EXPECT_EQ(caption->text, "a");
    // Added without addOptions(), the third option still counts at once: setValue(2) is in range.
    dropdown->options.push_back({"c", ""});
    dropdown->setValue(2);
    EXPECT_EQ(caption->text, "c");
}

TEST_F(DropdownWidget, ClickingOpensTheListAndAnOptionChoosesIt) {
    click({200, 400});
    ASSERT_TRUE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->listNode()->childCount(), 3u);
    // The list hangs below the caption, one caption-high row per option.
    click({200, 340});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(caption->text, "down");

    click({200, 400});
    ASSERT_TRUE(dropdown->isExpanded());
    click({900, 100}); // anywhere else closes it
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value, 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(DropdownWidget, AtTheBottomOfTheScreenTheListOpensUpwards) {
    // The caption's lower edge is now at y 25, too little room for the 90 pixels of three rows.
    dropdown->node().setPosition({200, 40, 0});
    h.frame();
    click({200, 40});
    ASSERT_TRUE(dropdown->isExpanded());
    // Three 30-high rows standing on the caption's top edge (y 55), the first one highest.
    const auto corners = worldCorners(*dropdown->listNode());
    EXPECT_NEAR(corners[0].y, 55.0f, 0.01f);
    EXPECT_NEAR(corners[1].y, 145.0f, 0.01f);
    // From 55 upwards the rows are left (55 to 85), down (85 to 115) and up (115 to 145), so y 100
    // picks index 1.
    click({200, 100});
    EXPECT_EQ(dropdown->value, 1);

    // With room below it hangs down again.
    dropdown->node().setPosition({200, 400, 0});
    h.frame();
    click({200, 400});
    ASSERT_TRUE(dropdown->isExpanded());
    EXPECT_NEAR(worldCorners(*dropdown->listNode())[1].y, 385.0f, 0.01f);
}

TEST_F(DropdownWidget, TheCaptionsPreferredWidthFollowsTheChosenOption) {
    dropdown->setValue(2);
    // The fixture leaves the font size at its default, which the 14 has to match.
    EXPECT_FLOAT_EQ(caption->preferredWidth(), TextMetrics::width("left", 14));
    dropdown->setValue(1);
    EXPECT_FLOAT_EQ(caption->preferredWidth(), TextMetrics::width("down", 14));
}
