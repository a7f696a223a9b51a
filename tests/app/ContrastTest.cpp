// Words stand out from what they are written on, for a young reader on a small screen: every
// coloured button's caption in every scene, and the block palette's words.
#include "SceneFixture.h"
#include "app/PanelSwitch.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <cmath>

using namespace engine;
using namespace avicle;

namespace {

float luminance(glm::vec4 c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.x) + 0.7152f * linear(c.y) + 0.0722f * linear(c.z);
}
float contrast(glm::vec4 a, glm::vec4 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

class Contrast : public avicle::testing::SceneFixture {};

TEST_F(Contrast, EveryButtonsCaptionStandsOutFromItsColour) {
    for (const auto* entry : SceneRegistry::global().entries()) {
        SCOPED_TRACE(entry->name);
        open(entry->name);
        // The menu's windows too, with what they show when they open (the chosen layout).
        for (PanelSwitch* window : h.engine().findObjectsOfType<PanelSwitch>(true))
            if (window->panel && window->panel.get() != &window->node()) window->Show();
        h.frame();
        for (const Button* button : h.engine().findObjectsOfType<Button>(true)) {
            const Image* image = button->node().getComponent<Image>();
            const Node* textNode = button->node().find("Text");
            const Text* text = textNode ? textNode->getComponent<Text>() : nullptr;
            // Buttons of a see-through colour show the caption on what lies behind them.
            if (!image || image->color.w < 0.9f || !text || text->text.empty()) continue;
            EXPECT_GE(contrast(text->color, image->color), 3.0f) << button->node().name() << ": " << text->text;
        }
    }
}

TEST_F(Contrast, TheBlockPalettesWordsStandOut) {
    open("Programming");
    int labels = 0, titles = 0;
    for (const ZR_UI_SelectionPanel* panel : h.engine().findObjectsOfType<ZR_UI_SelectionPanel>(true)) {
        const Text& title = *panel->node().find("Title")->getComponent<Text>();
        EXPECT_GE(contrast(title.color, {1, 1, 1, 1}), 4.5f) << title.text;
        ++titles;
        for (const Text* text : panel->node().getComponentsInChildren<Text>(true)) {
            // A block's words stand on its header; the texts of its inputs and choices, deeper
            // down, are dark on white boxes.
            const Node& item = text->node();
            if (!item.parent() || item.parent()->name() != "Header") continue;
            const Image* header = item.parent()->getComponent<Image>();
            ASSERT_NE(header, nullptr) << text->text;
            EXPECT_GE(contrast(text->color, header->color), 3.0f) << panel->node().name() << ": " << text->text;
            ++labels;
        }
    }
    EXPECT_EQ(titles, 7);
    EXPECT_GT(labels, 40);
}

} // namespace
