#include "SceneFixture.h"
#include "platform/input/Screen.h"

using namespace engine;
using namespace avicle;

using SceneOrientationTest = avicle::testing::SceneFixture;

// The menu holds the screen upright; a scene made for a wide screen must turn it back, or it
// opens squeezed into the menu's narrow band.
TEST_F(SceneOrientationTest, WideScenesOpenedFromTheUprightMenuTurnTheScreen) {
    for (const char* scene : {"FlightTest", "Programming", "CityScene", "DroneSelection"}) {
        SCOPED_TRACE(scene);
        open("Main");
        ASSERT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
        open(scene);
        EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    }
}
