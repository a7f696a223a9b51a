#include "RaceFixture.h"

#include "platform/physics/Rigidbody.h"

using namespace engine;
using namespace avicle;
using avicle::testing::RaceFixture;

TEST_F(RaceFixture, TheAutopilotFliesALapOfEachTrackByTheFeedAlone) {
    for (const char* scene : {"DroneRace3D", "moonScene", "Scene day"}) {
        load(scene);
        auto* pilot = drone->getComponent<RaceAutopilot>();
        ASSERT_NE(pilot, nullptr);
        EXPECT_FALSE(pilot->enabled()) << scene;
        // Off, the drone just hovers at the start.
        const glm::vec3 start = drone->position();
        h.seconds(2.0);
        EXPECT_LT(glm::distance(drone->position(), start), 0.2f) << scene;

        pilot->setEnabled(true);
        EXPECT_TRUE(drone->getComponent<DroneMovement>()->customFeed);
        float longestStep = 0.0f;
        glm::vec3 last = drone->position();
        int frames = 0;
        while (pilot->lapsFlown < 1 && frames < 120 * 50) {
            h.frame();
            ++frames;
            longestStep = std::max(longestStep, glm::distance(drone->position(), last));
            last = drone->position();
        }
        EXPECT_EQ(pilot->lapsFlown, 1) << scene;
        EXPECT_LT(track->lapTime, 60.0f) << scene;
        EXPECT_EQ(track->waypointCounter, 0) << scene;
        // Flown, not carried: never more than the top speed allows in one frame.
        EXPECT_LT(longestStep, 11.0f * 0.02f) << scene;
        pilot->setEnabled(false);
        EXPECT_FALSE(drone->getComponent<DroneMovement>()->customFeed);
    }
}
