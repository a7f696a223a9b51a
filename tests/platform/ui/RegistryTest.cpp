#include "UiTestKit.h"
#include "platform/core/FieldAccess.h"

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
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->create()->className(), name);
    }
    Harness h;
    Node& n = h.root("N");
    EXPECT_NE(n.addComponentByName("Image"), nullptr);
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
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "sprite", "color", "type", "pixelsPerUnitMultiplier",
                                              "raycastTarget"}));
    EXPECT_EQ(readField(*image, "pixelsPerUnitMultiplier")->asNumber(), 2.0);

    auto* outline = h.root("O").addComponent<Outline>();
    std::string error;
    ASSERT_TRUE(writeField(*outline, "effectDistance", "[-6, -6]", {}, error)) << error;
    EXPECT_EQ(outline->effectDistance, glm::vec2(-6, -6));
}

TEST(UiRegistry, CopiesKeepWidgetStateAndPointIntoTheCopy) {
    Harness h;
    Node& canvas = uitest::overlayCanvas(h);
    Node& list = uitest::box(canvas, "List", {200, 200}, {200, 200});
    auto* group = list.addComponent<ToggleGroup>();
    Node& item = uitest::imageBox(list, "Item", {100, 100}, {100, 20});
    auto* toggle = item.addComponent<Toggle>();
    toggle->setGroup(group);
    Node& d = uitest::imageBox(list, "Choice", {100, 50}, {100, 20});
    auto* dropdown = d.addComponent<Dropdown>();
    dropdown->addOptions({"a", "b", "c"});
    dropdown->setValue(2);
    auto* field = uitest::imageBox(list, "Field", {100, 150}, {100, 20}).addComponent<InputField>();
    field->setText("10");

    Node& copy = instantiate(list, &canvas);
    auto* copiedGroup = copy.getComponent<ToggleGroup>();
    auto* copiedToggle = copy.find("Item")->getComponent<Toggle>();
    EXPECT_EQ(copiedToggle->group.get(), copiedGroup);
    EXPECT_EQ(copiedGroup->toggles(), (std::vector<Toggle*>{copiedToggle}));
    auto* copiedDropdown = copy.find("Choice")->getComponent<Dropdown>();
    EXPECT_EQ(copiedDropdown->options.size(), 3u);
    EXPECT_EQ(copiedDropdown->selectedText(), "c");
    EXPECT_EQ(copy.find("Field")->getComponent<InputField>()->text, "10");
}
