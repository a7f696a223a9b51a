/*
 * Checks that UI components can be reached by name and that their fields survive being read,
 * written and copied through reflection. The tests call registerUiComponents before looking
 * components up or using their fields by name, then compare what the registry, the JSON form and
 * the field writers give with the live objects. Enum fields get the closest look, since text and
 * plain numbers can both reach them. The last test copies a whole subtree and checks that links
 * inside it lead to the copy.
 */
#include "UiTestKit.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Reflection.h"
#include "platform/input/KeyCode.h"

using namespace engine;
using engine::testing::Harness;

TEST(UiRegistry, EveryWidgetIsKnownByItsClassNameAndRegisteringTwiceIsHarmless) {
    registerUiComponents();
    registerUiComponents();
    for (const char* name : {"Canvas",
                             "CanvasScaler",
                             "CanvasGroup",
                             "RectMask2D",
                             "GraphicRaycaster",
                             "EventSystem",
                             "Image",
                             "Text",
                             "RichText",
                             "Outline",
                             "Button",
                             "Toggle",
                             "ToggleGroup",
                             "Slider",
                             "InputField",
                             "Dropdown",
                             "ScrollRect",
                             "HorizontalLayoutGroup",
                             "VerticalLayoutGroup",
                             "LayoutElement",
                             "ContentSizeFitter"}) {
        SCOPED_TRACE(name);
        const ComponentRegistry::Entry* e = ComponentRegistry::global().find(name);
        // The next line dereferences the entry, so a missing name has to end the test here.
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->create()->className(), name);
    }
    Harness h;
    Node& n = h.root("N");
    EXPECT_NE(n.addComponentByName("Image"), nullptr);
    // Adding a graphic by name must also leave the node with a rectangle, though none was set on
    // it here.
    EXPECT_TRUE(hasRect(n));
}

TEST(UiRegistry, FieldsAreReflectedInTheirDataModelOrder) {
    Harness h;
    registerUiComponents();
    Node& n = h.root("N");
    auto* image = n.addComponent<Image>();
    image->type = Image::Type::Sliced;
    image->pixelsPerUnitMultiplier = 2;
    const Json j = fieldsToJson(*image);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.asObject())
        keys.push_back(k);
    // The comparison is by position, so adding, renaming or moving a reflected field of Image has
    // to be matched here.
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "sprite", "color", "type", "pixelsPerUnitMultiplier",
                                              "raycastTarget"}));
    EXPECT_EQ(readField(*image, "pixelsPerUnitMultiplier")->asNumber(), 2.0);

    auto* outline = h.root("O").addComponent<Outline>();
    std::string error;
    ASSERT_TRUE(writeField(*outline, "effectDistance", "[-6, -6]", {}, error)) << error;
    EXPECT_EQ(outline->effectDistance, glm::vec2(-6, -6));
}

namespace {
// A tool that knows enum fields only as numbers writes one number into every int it sees.
class NumberWriter final : public PassingReflector {
public:
    explicit NumberWriter(std::int64_t n) : n_(n) {}
    // Overwrites the value in place whatever the field's range is, which leaves it to the
    // reflected component to turn down a number it can't hold.
    void visitInt(std::string_view, std::int64_t& v) override { v = n_; }

private:
    std::int64_t n_;
};
} // namespace

// An enum field (the inspector's, a script's) holds one of its enum's values and nothing else.
TEST(UiRegistry, AnEnumFieldTakesOnlyItsOwnValues) {
    Harness h;
    registerUiComponents();
    auto* text = h.root("T").addComponent<Text>();
    const EnumValues modes = enumValues<Text::HorizontalWrapMode>();
    ASSERT_EQ(modes.values.size(), 2u);
    EXPECT_EQ(modes.values[1].name, "Overflow");
    EXPECT_EQ(enumValues<ScrollRect::MovementType>().nameOf(2), "Clamped");
    // Membership goes by the listed values, not by a range from the lowest to the highest, so gaps
    // between codes count as outside.
    EXPECT_FALSE(enumValues<KeyCode>().contains(1)) << "no key has code 1";
    EXPECT_TRUE(enumValues<KeyCode>().contains(static_cast<int>(KeyCode::JoystickButton19)));

    struct Case {
        const char* written;
        bool accepted;
        // The rows share one Text and run in order, so a refused row expects what the last
        // accepted one left. The refusals come while the field holds Overflow, which is 1, so a
        // fallback to 0 would show up as Wrap.
        Text::HorizontalWrapMode after;
    } cases[] = {
        {"1", true, Text::HorizontalWrapMode::Overflow},  {"Wrap", true, Text::HorizontalWrapMode::Wrap},
        {"\"Overflow\"", true, Text::HorizontalWrapMode::Overflow},
        {"2", false, Text::HorizontalWrapMode::Overflow}, {"-1", false, Text::HorizontalWrapMode::Overflow},
        {"0.5", false, Text::HorizontalWrapMode::Overflow}, {"Sideways", false, Text::HorizontalWrapMode::Overflow},
        {"0", true, Text::HorizontalWrapMode::Wrap},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(writeField(*text, "horizontalOverflow", c.written, {}, error), c.accepted) << c.written;
        // A refusal must explain itself and a success must leave the message empty; the string is
        // new for each row.
        EXPECT_EQ(error.empty(), c.accepted) << c.written << ": " << error;
        EXPECT_EQ(text->horizontalOverflow.get(), c.after) << c.written;
    }

    // A number outside the enum from any other tool leaves the field as it was.
    auto* scroll = h.root("S").addComponent<ScrollRect>();
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // The field holds 2 at this point, so a write of 7 that was clamped to the range or reset to 0
    // might be noticed, not only one that was stored.
    NumberWriter seven(7);
    scroll->reflect(seven);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    // The same route with a valid number shows that such writes do arrive, so the 7 was turned
    // down and not merely lost.
    NumberWriter zero(0);
    scroll->reflect(zero);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Unrestricted);
}

TEST(UiRegistry, CopiesKeepWidgetStateAndPointIntoTheCopy) {
    Harness h;
    Node& canvas = uitest::overlayCanvas(h);
    Node& list = uitest::box(canvas, "List", {200, 200}, {200, 200});
    auto* group = list.addComponent<ToggleGroup>();
    Node& item = uitest::imageBox(list, "Item", {100, 100}, {100, 20});
    auto* toggle = item.addComponent<Toggle>();
    // Group and toggle both lie inside the list that gets copied, which is what lets the link be
    // redirected to the copied group.
    toggle->setGroup(group);
    Node& d = uitest::imageBox(list, "Choice", {100, 50}, {100, 20});
    auto* dropdown = d.addComponent<Dropdown>();
    dropdown->addOptions({"a", "b", "c"});
    // Index 2 picks the third option, "c", so the copy has to carry both the options and the
    // choice.
    dropdown->setValue(2);
    auto* field = uitest::imageBox(list, "Field", {100, 150}, {100, 20}).addComponent<InputField>();
    field->setText("10");

    Node& copy = instantiate(list, &canvas);
    auto* copiedGroup = copy.getComponent<ToggleGroup>();
    auto* copiedToggle = copy.find("Item")->getComponent<Toggle>();
    EXPECT_EQ(copiedToggle->group.get(), copiedGroup);
    // Exactly one entry: the original toggle must not appear in the copied group, nor the copied
    // one twice.
    EXPECT_EQ(copiedGroup->toggles(), (std::vector<Toggle*>{copiedToggle}));
    auto* copiedDropdown = copy.find("Choice")->getComponent<Dropdown>();
    EXPECT_EQ(copiedDropdown->options.size(), 3u);
    EXPECT_EQ(copiedDropdown->selectedText(), "c");
    EXPECT_EQ(copy.find("Field")->getComponent<InputField>()->text, "10");
}
