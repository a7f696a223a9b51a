#include "EditorFixture.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/CustomScrollRect.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

using namespace engine;
using namespace avicle;
using avicle::testing::EditorFixture;

namespace {
const char* kPanels = "Canvas/Palette/Blocks/Content";
}

TEST_F(EditorFixture, CategoryButtonsShowTheirPanelAndAllShowsEvery) {
    struct Case {
        const char* button;
        const char* shown; // null: all
    } cases[] = {{"Motion", "Motion"}, {"Variables", "Variables"}, {"All", nullptr}, {"Events", "Events"}};
    Node* content = h.find(kPanels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        click(topLeft(*h.find(std::string("Canvas/Palette/Categories/") + c.button)) + glm::vec2(20, -20));
        for (const auto& panel : content->children())
            EXPECT_EQ(panel->activeSelf(), !c.shown || panel->name() == c.shown) << panel->name();
    }
}

TEST_F(EditorFixture, APaletteClickMakesNothingAndADragMakesABlock) {
    Node& item = *h.find(std::string(kPanels) + "/Events/ZR_Ins_WhenPlayClicked");
    const std::size_t before = env->childCount();
    click(topLeft(item) + glm::vec2(10, -10));
    EXPECT_EQ(env->childCount(), before);
    EXPECT_EQ(h.find("Canvas/DraggedObjects")->childCount(), 0u);

    drag(topLeft(item) + glm::vec2(10, -10), {600, 500});
    ASSERT_EQ(env->childCount(), before + 1);
    Node& made = *env->child(before);
    EXPECT_EQ(made.name(), "ZR_Ins_WhenPlayClicked");
    EXPECT_TRUE(runs(made));
    // The palette scrolls again once the gesture is over.
    EXPECT_TRUE(h.find("Canvas/Palette/Blocks")->getComponent<CustomScrollRect>()->enabled());
    // Moved again inside the environment, it is not handed to the execution manager twice.
    dragBlockTo(made, topLeft(made) + glm::vec2(40, -40));
    EXPECT_EQ(registrations(made), 1);

    // A palette item let go over the palette leaves nothing behind.
    drag(topLeft(item) + glm::vec2(10, -10), {200, 200});
    EXPECT_EQ(env->childCount(), before + 1);
    EXPECT_EQ(h.find("Canvas/DraggedObjects")->childCount(), 0u);
}

TEST_F(EditorFixture, VariablesAreMadeInThePanelAndEditedBothWays) {
    Node& panel = *h.find(std::string(kPanels) + "/Variables/NewVariablePanel");
    auto* name = panel.child(1)->getComponent<InputField>();
    Node& create = *panel.child(2);
    Node& list = *panel.parent();
    const std::size_t rows = list.childCount();
    ZR_VariablesManager& vars = *ZR_VariablesManager::Instance();

    click(topLeft(*h.find("Canvas/Palette/Categories/Variables")) + glm::vec2(20, -20));
    ASSERT_TRUE(name->typeAndEndEdit(""));
    click(topLeft(create) + glm::vec2(10, -10));
    EXPECT_EQ(list.childCount(), rows); // an empty name makes nothing
    ASSERT_TRUE(name->typeAndEndEdit("speed"));
    click(topLeft(create) + glm::vec2(10, -10));
    vars.AddOrUpdateVariable("speed", "9");
    click(topLeft(create) + glm::vec2(10, -10));
    ASSERT_EQ(list.childCount(), rows + 2);
    EXPECT_EQ(vars.GetVariableStringValue("speed"), "0"); // made again: back to 0
    EXPECT_EQ(vars.variablesList.size(), 1u);
    Node& newest = *list.child(panel.siblingIndex() + 1);
    Node& older = *list.child(panel.siblingIndex() + 2);
    auto* newestValue = newest.child(1)->getComponent<InputField>();
    auto* olderValue = older.child(1)->getComponent<InputField>();
    EXPECT_EQ(newestValue->text, "0");

    // Typed in a row: the variable changes when the edit ends, and every row shows it.
    newestValue->setText("4");
    EXPECT_EQ(vars.GetVariableStringValue("speed"), "0");
    ASSERT_TRUE(newestValue->typeAndEndEdit("4"));
    EXPECT_EQ(vars.GetVariableStringValue("speed"), "4");
    EXPECT_EQ(olderValue->text, "4");
    // Set by a program: the rows follow.
    vars.AddOrUpdateVariable("speed", "7");
    EXPECT_EQ(newestValue->text, "7");
    EXPECT_EQ(olderValue->text, "7");
}

// A variable's palette item makes a block naming it; the name field, the item and the block all
// hold the name whole, however long it is: the field on one line, the item and the block as wide
// as the name with their ends, the row's value field beside the item.
TEST_F(EditorFixture, AVariableItemMakesABlockNamingItsVariable) {
    Node& panel = *h.find(std::string(kPanels) + "/Variables/NewVariablePanel");
    Node& field = *panel.child(1);
    const TextGraphic& typed = *field.getComponent<InputField>()->textComponent.get();
    click(topLeft(*h.find("Canvas/Palette/Categories/Variables")) + glm::vec2(20, -20));
    for (const char* name : {"height", "height of drone", "WOMBATS WANDERED"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(field.getComponent<InputField>()->typeAndEndEdit(name));
        h.frames(2);
        EXPECT_LE(typed.preferredHeight(), rectSize(field).y) << "the name field shows one line";
        click(topLeft(*panel.child(2)) + glm::vec2(10, -10));
        h.frames(2);
        Node& row = *panel.parent()->child(panel.siblingIndex() + 1);
        Node& item = *row.child(0);
        const Text& shown = *item.getComponentInChildren<Text>();
        ASSERT_EQ(shown.text.get(), name);
        EXPECT_GE(rectSize(*item.child(0)->child(0)).x, shown.preferredWidth() + 30.0f) << "the item's header";
        EXPECT_GE(worldCorners(*row.child(1))[0].x, worldCorners(item)[2].x) << "the value beside the item";

        const std::size_t before = env->childCount();
        drag(topLeft(item) + glm::vec2(6, -6), {650, 450});
        ASSERT_EQ(env->childCount(), before + 1);
        Node& made = *env->child(before);
        EXPECT_EQ(made.name(), "ZR_Op_Variable");
        Node& labelNode = *made.child(0)->child(0)->child(0);
        auto* label = labelNode.getComponent<I_ZR_BlockSectionHeaderInput>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->StringValue(), name);
        h.frames(3);
        const float nameWidth = labelNode.getComponent<Text>()->preferredWidth();
        EXPECT_GE(rectSize(*made.child(0)->child(0)).x, nameWidth + 30.0f) << "the block's header";
        EXPECT_GE(rectSize(made).x, nameWidth + 30.0f);
    }
}

// A palette picture's drop-down shows what its block shows once dragged out: the first sound,
// the first variable (following the variables as they come and go), and its header holds it.
TEST_F(EditorFixture, APicturesDropdownShowsTheChoiceItsBlockWillHave) {
    auto caption = [](Node& block) {
        Dropdown* d = block.child(0)->child(0)->getComponentInChildren<Dropdown>(true);
        return d ? d->selectedText() : std::string("(no drop-down)");
    };
    // Every item of the header lies within the header's colour.
    auto fits = [](Node& block) {
        Node& header = *block.child(0)->child(0);
        const float right = worldCorners(header)[2].x;
        for (const auto& item : header.children())
            if (worldCorners(*item)[2].x > right + 0.5f) return false;
        return true;
    };
    auto dragOut = [&](Node& item) -> Node& {
        click(topLeft(*h.find("Canvas/Palette/Categories/" + item.parent()->name())) + glm::vec2(20, -20));
        const std::size_t before = env->childCount();
        drag(topLeft(item) + glm::vec2(6, -6), {650, 450});
        EXPECT_EQ(env->childCount(), before + 1);
        h.frames(2);
        return *env->child(env->childCount() - 1);
    };
    Node& sound = *h.find(std::string(kPanels) + "/Sound/ZR_Ins_PlaySound");
    Node& set = *h.find(std::string(kPanels) + "/Variables/ZR_Ins_SetVariable");
    Node& change = *h.find(std::string(kPanels) + "/Variables/ZR_Ins_AddVariable");
    EXPECT_EQ(caption(sound), "Beep");
    EXPECT_TRUE(fits(sound));
    EXPECT_EQ(caption(set), "");
    EXPECT_EQ(caption(dragOut(sound)), "Beep");
    auto show = [&](const char* category) {
        click(topLeft(*h.find(std::string("Canvas/Palette/Categories/") + category)) + glm::vec2(20, -20));
    };
    show("Variables");

    ZR_VariablesManager& vars = *ZR_VariablesManager::Instance();
    struct Step {
        const char* add;
        const char* remove;
        const char* shown;
    } steps[] = {{"distance travelled", nullptr, "distance travelled"}, {"b", nullptr, "distance travelled"},
                 {nullptr, "distance travelled", "b"}, {nullptr, "b", ""}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.add ? step.add : step.remove);
        if (step.add) vars.AddOrUpdateVariable(step.add, "0");
        if (step.remove) vars.RemoveVariable(step.remove);
        h.frames(2);
        for (Node* picture : {&set, &change}) {
            EXPECT_EQ(caption(*picture), step.shown) << picture->name();
            EXPECT_TRUE(fits(*picture)) << picture->name();
        }
    }
    // Made while the category is hidden: shown once it is shown.
    show("Sound");
    vars.AddOrUpdateVariable("lives", "3");
    vars.AddOrUpdateVariable("score", "0");
    show("Variables");
    EXPECT_EQ(caption(set), "lives");
    EXPECT_TRUE(fits(set));
    EXPECT_EQ(caption(dragOut(set)), "lives");
    EXPECT_EQ(caption(dragOut(change)), "lives");
}

// Every drop-down of every block, longest option chosen, shows its choice whole inside its box:
// clear of the box's round left edge and of the arrow on its right.
TEST_F(EditorFixture, EveryDropdownsChoiceStandsInsideItsBox) {
    ZR_VariablesManager::Instance()->AddOrUpdateVariable("distance travelled", "0");
    int dropdowns = 0;
    for (const auto& panel : h.find(kPanels)->children())
        for (const auto& item : panel->children()) {
            if (item->name().rfind("ZR_", 0) != 0) continue;
            Node& made = block(item->name());
            h.frames(2);
            for (Dropdown* d : made.getComponentsInChildren<Dropdown>(true)) {
                for (std::size_t i = 0; i < d->options.size(); ++i) {
                    d->setValue(static_cast<int>(i));
                    h.frames(1);
                    SCOPED_TRACE(item->name() + ": " + d->selectedText());
                    const TextGraphic& caption = *d->captionText;
                    const auto box = worldCorners(d->node());
                    const auto text = worldCorners(caption.node());
                    const float scale = (box[2].x - box[0].x) / rectSize(d->node()).x;
                    EXPECT_GE(text[0].x - box[0].x, 6.0f * scale);
                    EXPECT_LE(caption.preferredWidth(), rectSize(caption.node()).x + 0.5f);
                    EXPECT_GE(box[2].x - text[2].x, 25.0f * scale) << "room for the arrow";
                }
                ++dropdowns;
            }
            h.engine().destroy(&made);
            h.frames(1);
        }
    EXPECT_GE(dropdowns, 9);
}

// One finger on the palette drags blocks, never the list; two fingers scroll it by their
// midpoint, and the middle mouse button scrolls it too.
TEST_F(EditorFixture, OnlyTwoFingersOrTheMiddleButtonScrollThePalette) {
    Node* content = h.find("Canvas/Palette/Blocks/Content");
    ASSERT_NE(content, nullptr);
    // Two points on the palette's right margin, clear of the block pictures (a press on a
    // picture would pick a block up instead).
    glm::vec2 centre;
    ASSERT_TRUE(engine::screenCentreOf(*h.find("Canvas/Palette/Blocks"), centre));
    const float right = worldCorners(*h.find("Canvas/Palette/Blocks"))[2].x;
    const glm::vec2 a{right - 12.0f, centre.y - 30.0f}, b{right - 12.0f, centre.y + 30.0f};
    const float start = anchoredPosition(*content).y;

    // One finger moving up: the list stays where it is.
    h.input().injectTouch(0, TouchPhase::Began, a);
    h.frame();
    for (int i = 1; i <= 5; ++i) {
        h.input().injectTouch(0, TouchPhase::Moved, a + glm::vec2(0.0f, 12.0f * i));
        h.frame();
    }
    h.input().injectTouch(0, TouchPhase::Ended, a + glm::vec2(0.0f, 60.0f));
    h.frames(2);
    EXPECT_FLOAT_EQ(anchoredPosition(*content).y, start);

    // Two fingers moving up together by 60 pixels: the list follows them up by 60.
    h.input().injectTouch(0, TouchPhase::Began, a);
    h.input().injectTouch(1, TouchPhase::Began, b);
    h.frame();
    for (int i = 1; i <= 5; ++i) {
        h.input().injectTouch(0, TouchPhase::Moved, a + glm::vec2(0.0f, 12.0f * i));
        h.input().injectTouch(1, TouchPhase::Moved, b + glm::vec2(0.0f, 12.0f * i));
        h.frame();
    }
    const float moved = anchoredPosition(*content).y - start;
    h.input().injectTouch(0, TouchPhase::Ended, a + glm::vec2(0.0f, 60.0f));
    h.input().injectTouch(1, TouchPhase::Ended, b + glm::vec2(0.0f, 60.0f));
    h.frames(2);
    EXPECT_NEAR(moved, 60.0f, 0.5f);

    // The middle mouse button drags the list like a finger pair.
    const float before = anchoredPosition(*content).y;
    h.pointerDown(2, a);
    h.frame();
    for (int i = 1; i <= 5; ++i) {
        h.pointerMove(a + glm::vec2(0.0f, 8.0f * i));
        h.frame();
    }
    const float byMiddle = anchoredPosition(*content).y - before;
    h.pointerUp(2, a + glm::vec2(0.0f, 40.0f));
    h.frames(2);
    EXPECT_NEAR(byMiddle, 40.0f, 0.5f);
}

// Every block of the palette shows whole: nothing of it is cut off at the palette's edge.
TEST_F(EditorFixture, EveryPaletteBlockFitsTheWidthOfThePalette) {
    click(topLeft(*h.find("Canvas/Palette/Categories/All")) + glm::vec2(20, -20));
    h.frames(2);
    const auto view = worldCorners(*h.find("Canvas/Palette/Blocks"));
    int pictures = 0;
    for (const auto& panel : h.find(kPanels)->children()) {
        for (const auto& item : panel->children()) {
            if (!item->getComponent<ZR_UI_SelectionBlock>()) continue;
            ++pictures;
            const auto corners = worldCorners(*item);
            EXPECT_GE(corners[0].x, view[0].x) << item->name();
            EXPECT_LE(corners[2].x, view[2].x) << item->name();
        }
    }
    EXPECT_GT(pictures, 30);
}

// The editor is laid out for 1280 by 720 and scaled to the screen: on a larger and on a smaller
// one a block still comes out of the palette and snaps into a stack under the pointer.
TEST_F(EditorFixture, BlocksDragAndSnapOnScreensOfOtherSizes) {
    struct Case {
        int width, height;
    } screens[] = {{1920, 1080}, {720, 405}};
    for (const Case& c : screens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        h.input().screen().width = c.width;
        h.input().screen().height = c.height;
        h.frames(3);
        const float scale = c.width / 1280.0f;
        Node& item = *h.find(std::string(kPanels) + "/Events/ZR_Ins_WhenPlayClicked");
        const std::size_t before = env->childCount();
        drag(topLeft(item) + glm::vec2(10, -10) * scale, glm::vec2(600, 500) * scale);
        ASSERT_EQ(env->childCount(), before + 1);
        Node& trigger = *env->child(before);
        EXPECT_TRUE(runs(trigger));
        Node& move = block("ZR_Ins_MoveForward", nullptr, {40, -500});
        h.frames(3);
        drag(topLeft(move) + glm::vec2(12, -12) * scale, topLeft(body(trigger)) + glm::vec2(12, -12) * scale);
        EXPECT_EQ(move.parent(), &body(trigger));
        h.engine().destroy(&trigger);
        h.frames(2);
    }
}
