// Landscape scenes are laid out for 1280 by 720 and scaled to the screen there is: on a small
// screen (a phone, or the band an upright window gives a wide scene) their buttons, panels and
// sticks keep clear of each other as they do on the large one.
#include "SceneFixture.h"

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

} // namespace
