// Landscape scenes are laid out for 1280 by 720 and scaled to the screen there is: on a small
// screen (a phone, or the band an upright window gives a wide scene) their buttons, panels and
// sticks keep clear of each other as they do on the large one.
#include "SceneFixture.h"
#include "platform/ui/Button.h"

using namespace engine;
using namespace avicle;

namespace {

const std::string kLeft = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Left";
const std::string kRight = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Right";

class SmallScreen : public avicle::testing::SceneFixture {};

TEST_F(SmallScreen, WidgetsKeepClearOfTheSticks) {
    struct Case {
        const char* scene;
        std::vector<std::pair<std::string, std::string>> apart;
    } cases[] = {
        {"DroneRace3D",
         {{"RaceCanvas/RaceButtons", kRight}, {"RaceCanvas/TrackButtons", kLeft}, {"RaceCanvas/SelectPanel", kLeft},
          {"RaceCanvas/SelectPanel", kRight}}},
        {"ARScene 1", {{"Canvas/FireButton", kRight}, {"Canvas/Back", kLeft}, {"Canvas/Score", "Canvas/MiniMap"}}},
        {"Residential", {{"DeliveryCanvas/JobAlert", kLeft}, {"DeliveryCanvas/JobAlert", kRight}}},
        {"CityScene", {{"FireCanvas/Briefing", "FireCanvas/TimerText"}}},
        {"ARScene",
         {{"Canvas/MoveToDetect", kLeft}, {"Canvas/MoveToDetect", kRight}, {"Canvas/TapToPlace", kLeft},
          {"Canvas/TapToPlace", kRight}, {"Canvas/TapToPlace", "Canvas/Back"}}},
    };
    struct Size {
        int width, height;
    } sizes[] = {{1280, 720}, {720, 405}, {854, 480}};
    for (const Case& c : cases) {
        for (const Size& s : sizes) {
            SCOPED_TRACE(std::string(c.scene) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
            h.input().screen().width = s.width;
            h.input().screen().height = s.height;
            open(c.scene, 3);
            for (const auto& [a, b] : c.apart) EXPECT_FALSE(overlap(a, b)) << a << " and " << b;
        }
    }
}

// Every text of every scene, upright and wide, large and small, fits the box it is given: a
// one-line text its width, a wrapping one its height; and a button's caption keeps clear of the
// button's ends, so that no caption touches its edges.
TEST_F(SmallScreen, EveryTextFitsItsBoxAndCaptionsKeepClearOfTheirButtonsEnds) {
    constexpr float kCaptionMargin = 6.0f; // each side
    struct Size {
        int width, height;
    } sizes[] = {{1280, 720}, {720, 405}, {720, 1280}, {405, 720}};
    for (const SceneRegistry::Entry* scene : SceneRegistry::global().entries()) {
        for (const Size& s : sizes) {
            SCOPED_TRACE(scene->name + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
            h.input().screen().width = s.width;
            h.input().screen().height = s.height;
            open(scene->name, 3);
            for (Text* t : h.engine().findObjectsOfType<Text>(true)) {
                const std::string text = t->text.get();
                const glm::vec2 box = rectSize(t->node());
                if (text.empty() || box.x <= 1.0f || box.y <= 1.0f) continue;
                SCOPED_TRACE(t->node().name() + " under " +
                             (t->node().parent() ? t->node().parent()->name() : std::string()) + ": \"" + text + "\"");
                const bool caption = t->node().getComponentInParent<Button>(true) != nullptr;
                const float room = box.x - (caption ? 2.0f * kCaptionMargin : 0.0f);
                if (!t->wraps() || caption) {
                    EXPECT_LE(t->preferredWidth(), room + 0.5f);
                }
                if (t->wraps()) {
                    EXPECT_LE(t->preferredHeight(), box.y + 0.5f);
                }
            }
        }
    }
}

} // namespace
