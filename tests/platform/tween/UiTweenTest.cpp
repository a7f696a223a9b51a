/*
 * Checks that tweens reach user-interface widgets: colours, group alpha, cross-fade alpha and
 * anchored positions. The fixture registers the components and builds a canvas with one text; a
 * test then starts a tween, advances the harness and reads the widget back. Completion calls are
 * counted where it matters whether the end is reported.
 */
#include "platform/testing/Harness.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

class UiTweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiComponents();
        canvas = &h.root("Canvas");
        canvas->addComponent<Canvas>();
        Node& t = canvas->addChild("CenterText");
        setRect(t, RectData{});
        text = t.addComponent<Text>();
        // Alpha starts at 0 so a fade to 1 has the full way to go; the uneven red, green and blue
        // would show a fade that touches them.
        text->color = {1.0f, 0.8f, 0.2f, 0.0f};
    }
    Harness h;
    Node* canvas = nullptr;
    Text* text = nullptr;
};

} // namespace

TEST_F(UiTweenTest, ATextFadesInKeepingItsColour) {
    int calls = 0;
    Tween::fade(*text, 1.0f, 0.5f).onComplete([&] { ++calls; });
    h.seconds(0.25);
    EXPECT_GT(text->color.w, 0.0f);
    EXPECT_LT(text->color.w, 1.0f);
    // 0.25 s and 0.5 s together pass the 0.5 s duration, so the tween has ended and reported once.
    h.seconds(0.5);
    EXPECT_EQ(text->color, glm::vec4(1.0f, 0.8f, 0.2f, 1.0f));
    EXPECT_EQ(calls, 1);
}

TEST_F(UiTweenTest, AnImageAndACanvasGroupFade) {
    Node& panel = canvas->addChild("Panel");
    auto* group = panel.addComponent<CanvasGroup>();
    auto* image = panel.addComponent<Image>();
    Tween::fade(*group, 0.0f, 1.0f);
    Tween::color(*image, {0, 0, 0, 1}, 1.0f);
    h.seconds(1.1);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(image->color, glm::vec4(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(groupAlpha(panel), 0.0f);
}

TEST_F(UiTweenTest, ACrossFadeRunsWhileTimeStandsStill) {
    Node& black = canvas->addChild("BlackImage");
    auto* image = black.addComponent<Image>();
    image->color = {0, 0, 0, 1};
    image->crossFadeAlpha(0.0f);
    h.engine().time().timeScale = 0.0;
    // The last argument makes the tween run on unscaled time; with timeScale at 0 it would
    // otherwise stay at its start.
    Tween::crossFadeAlpha(*image, 1.0f, 1.0f, true);
    h.seconds(1.1);
    EXPECT_FLOAT_EQ(image->fadeAlpha, 1.0f);
    EXPECT_FLOAT_EQ(image->drawColor().w, 1.0f);
}

TEST_F(UiTweenTest, AFadeOfADestroyedTextEndsSilently) {
    int calls = 0;
    Tween::fade(*text, 1.0f, 1.0f).onComplete([&] { ++calls; });
    h.frames(5);
    // The fade is still running here; it has to drop its target and its completion call.
    destroy(&text->node());
    h.seconds(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(UiTweenTest, InterfaceNodesMoveByTheirAnchoredPosition) {
    Node& tray = canvas->addChild("Tray");
    setRect(tray, RectData{});
    Tween::anchorPos(tray, {120, -40}, 0.5f);
    h.seconds(1);
    EXPECT_EQ(anchoredPosition(tray), glm::vec2(120, -40));
}
