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

TEST_F(RaceFixture, TheAutopilotComesRoundAGatePostItWasPushedAgainst) {
    // Beside a post, in the gate's own plane and facing the gate's middle, where another drone's
    // bump can leave it: flying straight at the middle from there only presses it on the post.
    for (const float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right post" : "left post");
        load();
        flyThrough(0);
        ASSERT_EQ(track->waypointCounter, 1);
        const glm::vec3 centre = detector(1).position();
        const glm::vec3 at = centre + gate(1).right() * (3.1f * side);
        drone->setPosition(at);
        const float yaw = glm::degrees(std::atan2(centre.x - at.x, centre.z - at.z));
        drone->setLocalEulerAngles({0.0f, yaw, 0.0f});
        auto* movement = drone->getComponent<DroneMovement>();
        movement->wantedYRotation = movement->currentYRotation = yaw;
        drone->getComponent<Rigidbody>()->setVelocity(glm::vec3(0.0f));
        drone->getComponent<RaceAutopilot>()->setEnabled(true);
        // Half a minute of game time is many times what coming round takes.
        for (int frame = 0; frame < 50 * 30 && track->waypointCounter == 1; ++frame)
            h.frame();
        EXPECT_EQ(track->waypointCounter, 2) << "stuck at " << drone->position().x << " " << drone->position().z;
    }
    EXPECT_EQ(h.errorCount(), 0);
}
