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
    // When the widgets are measured: as the scene opens, once the AR scene has found the floor, or
    // once the drone is placed there (the AR scenes' sticks and the mission's buttons come up with
    // the drone). A row that is `shown` measures only widgets on the screen at that moment; the
    // delivery and fire rows measure widgets that appear later in their scenes.
    enum class When { Opened, FloorFound, Placed };
    struct Case {
        const char* scene;
        When when;
        std::vector<std::pair<std::string, std::string>> apart;
        bool shown = true;
    } cases[] = {
        {"DroneRace3D", When::Opened,
         {{"RaceCanvas/RaceButtons", kRight}, {"RaceCanvas/TrackButtons", kLeft}, {"RaceCanvas/SelectPanel", kLeft},
          {"RaceCanvas/SelectPanel", kRight}}},
        {"ARScene 1", When::Placed,
         {{"Canvas/FireButton", kRight}, {"Canvas/Back", kLeft}, {"Canvas/Score", "Canvas/MiniMap"}}},
        {"Residential", When::Opened, {{"DeliveryCanvas/JobAlert", kLeft}, {"DeliveryCanvas/JobAlert", kRight}}, false},
        {"CityScene", When::Opened, {{"FireCanvas/Briefing", "FireCanvas/TimerText"}}, false},
        // The placement hints show only while the sticks are hidden; they keep clear of the Back button.
        {"ARScene", When::Opened, {{"Canvas/MoveToDetect", "Canvas/Back"}}},
        {"ARScene", When::FloorFound, {{"Canvas/TapToPlace", "Canvas/Back"}}},
        {"ARScene", When::Placed, {{"Canvas/Back", kLeft}, {"Canvas/Back", kRight}}},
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
            if (c.when != When::Opened) h.seconds(2);
            if (c.when == When::Placed) {
                // A tap on the floor in the middle, clear of every widget.
                h.input().injectTouch(9, TouchPhase::Began, {s.width / 2.0f, s.height / 2.0f});
                h.frame();
                h.input().injectTouch(9, TouchPhase::Ended, {s.width / 2.0f, s.height / 2.0f});
                h.frames(2);
                ASSERT_EQ(h.find("PlacementIndicator"), nullptr) << "the drone is placed";
            }
            for (const auto& [a, b] : c.apart) {
                if (c.shown) {
                    EXPECT_TRUE(at(a).activeInHierarchy()) << a;
                    EXPECT_TRUE(at(b).activeInHierarchy()) << b;
                }
                EXPECT_FALSE(overlap(a, b)) << a << " and " << b;
            }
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
