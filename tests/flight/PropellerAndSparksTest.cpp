/*
 * Checks the two effects that go with flight: the spinning propellers and the sparks at contacts.
 * The propeller tests compare the spinner's own angle and speed with the rotations it gives its
 * parts. The spark tests switch the flight model off so that the drone drops onto a floor, then
 * look for the effect or for the error logged when there is none to show.
 */
#include "FlightFixture.h"
#include "flight/DronePropelers.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

TEST_F(FlightFixture, PropellersSpinFastOnlyForDeviceKeys) {
    Node& drone = spawnDrone();
    auto* spinner = drone.getComponent<DronePropelers>();
    // A frame of 0.01 s at 1000 degrees a second turns the propellers by 10 degrees, so the ten
    // frames below must add 100.
    h.setFrameTime(0.01);
    h.frame();
    EXPECT_FLOAT_EQ(spinner->rotationSpeed, 1000.0f);
    const float before = spinner->currentYRotation;
    h.frames(10);
    EXPECT_NEAR(spinner->currentYRotation - before, 10 * 0.01f * 1000.0f, 1e-2);

    h.keyDown(KeyCode::W);
    h.frame();
    EXPECT_FLOAT_EQ(spinner->rotationSpeed, 2000.0f);
    h.keyUp(KeyCode::W);
    // The same key from the on-screen source leaves the speed at 1000, so the spinner has to look
    // at where a key came from and not just at whether it is down.
    h.input().injectKey(KeyCode::W, true, InputSource::TouchKit); // an on-screen button
    h.frame();
    EXPECT_FLOAT_EQ(spinner->rotationSpeed, 1000.0f);
}

TEST_F(FlightFixture, EverySecondPropellerSpinsTheOtherWay) {
    Node& drone = spawnDrone();
    auto* spinner = drone.getComponent<DronePropelers>();
    spinner->elisaAngle = 5.0f;
    h.frames(3);
    ASSERT_EQ(spinner->elisa.size(), 4u);
    const float y = spinner->currentYRotation;
    for (std::size_t i = 0; i < 4; ++i) {
        // Odd indices take the negated angle, so neighbours turn in opposite directions from one
        // shared currentYRotation.
        const glm::quat expected = math::fromEuler(5.0f, i % 2 ? -y : y, drone.rotation().z);
        EXPECT_LT(math::angle(spinner->elisa[i]->localRotation(), expected), 0.1f) << i;
    }
    spinner->spinDifference = false;
    h.frame();
    EXPECT_LT(math::angle(spinner->elisa[1]->localRotation(), spinner->elisa[0]->localRotation()), 0.1f);
}

TEST_F(FlightFixture, SparksAtContactsLastOneSecond) {
    Node& floor = h.root("Floor");
    floor.addComponent<BoxCollider>()->setSize({20, 1, 20});
    Node& drone = spawnDrone({0, 0.7f, 0});
    drone.getComponent<DroneMovement>()->setEnabled(false); // let it drop onto the floor
    h.seconds(1.0);
    std::vector<Node*> sparks;
    h.engine().forEachNode([&](Node& n) {
        if (n.name() == "Sparks(Clone)") sparks.push_back(&n);
        return true;
    });
    ASSERT_FALSE(sparks.empty());
    Node& s = *sparks.back();
    EXPECT_EQ(s.localScale(), glm::vec3(2.0f));
    EXPECT_EQ(s.child(0)->localScale(), glm::vec3(2.0f));
    // Scaled so, every spark is still a speck at the contact, not a ball that hides the drone.
    int specks = 0;
    for (MeshRenderer* r : s.getComponentsInChildren<MeshRenderer>(true)) {
        // World scale, which includes the enlarged parents. The local scale alone would hide how
        // big a spark appears.
        const glm::vec3 size = r->node().lossyScale();
        EXPECT_LT(std::max({size.x, size.y, size.z}), 0.25f) << r->node().path();
        ++specks;
    }
    EXPECT_GT(specks, 0);
    // Turned so that its forward faces up out of the floor: up onto the normal, then −90° about x.
    EXPECT_NEAR(glm::dot(s.forward(), glm::vec3(0, 1, 0)), 1.0f, 1e-3);
    // A Ref turns empty when its node is destroyed, so it can show that the spark is gone where a
    // raw pointer would dangle.
    Ref<Node> last = &s;
    drone.setPosition({0, 50, 0});
    drone.getComponent<DroneMovement>()->setEnabled(true);
    h.seconds(1.1);
    EXPECT_FALSE(last);
}

TEST_F(FlightFixture, ADroneWithoutASparkEffectLogsAtContacts) {
    Node& floor = h.root("Floor");
    floor.addComponent<BoxCollider>()->setSize({20, 1, 20});
    Node& drone = spawnDrone({0, 0.7f, 0});
    drone.getComponent<DroneCollision>()->sparks = nullptr;
    drone.getComponent<DroneMovement>()->setEnabled(false);
    // Setting up may log errors of its own, so the test looks for an increase and not for a fixed
    // count.
    const int before = h.errorCount();
    h.seconds(1.0);
    EXPECT_GT(h.errorCount(), before);
    EXPECT_TRUE(h.logged("DroneCollision: no spark effect to show"));
}
