/*
 * Checks how a drone from the real template looks: its parts under the animated model, its body
 * colour, the spin of its propellers and the picture for its touch areas. Each test spawns its
 * drones through the fixture and inspects nodes, materials or screen corners. Frames are run only
 * where something has to move, appear or go away.
 */
#include "FlightFixture.h"
#include "flight/DronePropelers.h"
#include "platform/math/Euler.h"
#include "platform/render/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <glm/gtc/quaternion.hpp>

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

TEST_F(FlightFixture, TheDroneIsABodyFourArmsAndFourSpinningPropellers) {
    Node& drone = spawnDrone();
    Node* model = flight(drone).droneObject.get();
    ASSERT_NE(model, nullptr);
    // Everything seen tilts with the model.
    for (const char* part : {"DroneBody", "ArmFrontLeft", "ArmFrontRight", "ArmBackRight", "ArmBackLeft",
                             "PropellerFrontLeft/Blade", "PropellerBackLeft/Blade", "MotorBackRight"}) {
        SCOPED_TRACE(part);
        const Node* n = model->find(std::string("AnimatedModel/") + part);
        ASSERT_NE(n, nullptr);
        EXPECT_NE(n->getComponent<MeshRenderer>(), nullptr);
    }
    // The drone's first renderer is its coloured body.
    MeshRenderer* body = drone.getComponentInChildren<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body, droneBodyRenderer(drone));
    EXPECT_EQ(body->sharedMaterial()->color(), kDroneBodyColour);

    // Each arm reaches from the centre to its motor.
    for (const char* corner : {"FrontLeft", "FrontRight", "BackRight", "BackLeft"}) {
        SCOPED_TRACE(corner);
        const Node& arm = *model->find(std::string("AnimatedModel/Arm") + corner);
        const Node& motor = *model->find(std::string("AnimatedModel/Motor") + corner);
        const glm::vec3 tip = arm.transformPoint({0, 0, 0.5f});
        // Takes out the motor's height over the arm's tip by subtracting the part of the offset
        // that lies along the drone's up axis. A motor straight above the tip therefore gives a
        // distance of 0, and only a sideways gap fails the check.
        const glm::vec3 flatMotor =
            motor.position() - drone.up() * glm::dot(motor.position() - tip, drone.up());
        EXPECT_LT(glm::distance(tip, flatMotor), 0.01f);
    }

    // The propellers' blades turn between frames, neighbours the other way.
    auto* spinner = drone.getComponent<DronePropelers>();
    ASSERT_EQ(spinner->elisa.size(), 4u);
    h.frame();
    std::vector<glm::quat> before;
    for (const auto& p : spinner->elisa)
        before.push_back(p->find("Blade")->rotation());
    // A short step keeps the turn measurable: 0.01 s at 1000 degrees a second is 10 degrees.
    // Beyond 180 degrees the smallest angle between two rotations would no longer equal the real
    // turn.
    h.setFrameTime(0.01);
    h.frame(); // 10 degrees at the idle rate
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::quat now = spinner->elisa[i]->find("Blade")->rotation();
        EXPECT_NEAR(math::angle(before[i], now), 10.0f, 0.1f);
        // Since now = turn × before, this is the frame's rotation in world space, and its axis can
        // be compared with the drone's up. The dot product is near 1 or −1 for the two directions;
        // even indices must give the positive one.
        const glm::quat turn = now * glm::inverse(before[i]);
        const float about = glm::dot(glm::axis(turn), drone.up());
        EXPECT_NEAR(std::abs(about), 1.0f, 1e-3f);
        EXPECT_EQ(about > 0, i % 2 == 0);
    }
}

TEST_F(FlightFixture, RecolouringOneDronesBodyLeavesTheOthers) {
    Node& red = spawnDrone({0, 50, 0});
    Node& plain = spawnDrone({5, 50, 0});
    // The change must reach this renderer alone. If it leaked into the shared material, the second
    // drone and the template would turn red, and so would drones spawned later.
    droneBodyRenderer(red)->material()->setColor({1, 0, 0, 1});
    EXPECT_EQ(droneBodyRenderer(red)->material()->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(droneBodyRenderer(plain)->sharedMaterial()->color(), kDroneBodyColour);
    EXPECT_EQ(
        droneBodyRenderer(*h.engine().resources().loadTemplate("Drones/Drone"))->sharedMaterial()->color(),
        kDroneBodyColour);
}

TEST_F(FlightFixture, TheFirstPersonViewRidesOnTheTemplatesAnimatedModel) {
    Node& drone = spawnDrone();
    const DroneMovement& m = flight(drone);
    ASSERT_TRUE(m.animatedModel);
    EXPECT_NE(dynamic_cast<const Animator*>(m.animatedModel.get()), nullptr);
    // In first person the camera becomes a child of this animator's node, so the node has to lie
    // inside the model to tilt with it.
    EXPECT_TRUE(m.animatedModel->node().isChildOf(*m.droneObject));
}

TEST_F(FlightFixture, TouchAreasDrawTheForwardPictureOverTheForwardArea) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    h.frame();
    EXPECT_EQ(h.find("Drone(Clone) touch areas"), nullptr); // nothing while the touch areas are off

    m.mobile_turned_on = true;
    h.frame();
    Node* picture = h.find("Drone(Clone) touch areas/ForwardButton");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->activeInHierarchy());
    EXPECT_EQ(picture->getComponent<Image>()->sprite, m.forward_button_texture);
    EXPECT_FALSE(picture->getComponent<Image>()->raycastTarget);
    // The forward area is 10 % in, 55 % down, 14 % by 20 %; the screen is 1280 × 720 from the
    // bottom left.
    const auto corners = worldCorners(*picture);
    // Corner 0 is the bottom left and corner 2 the top right. Percentages count down from the top
    // while y runs up: the lower edge is 55 + 20 = 75 % down, at y = 180, and the upper edge is at
    // y = 324.
    EXPECT_NEAR(corners[0].x, 0.10f * 1280, 0.5f);
    EXPECT_NEAR(corners[0].y, (1.0f - 0.75f) * 720, 0.5f);
    EXPECT_NEAR(corners[2].x, 0.24f * 1280, 0.5f);
    EXPECT_NEAR(corners[2].y, (1.0f - 0.55f) * 720, 0.5f);

    // The picture follows the area and goes with the touch areas.
    m.wRect = {50, 10, 10, 10};
    h.frame();
    // The area is given in percent as well, so x = 50 puts the left edge at pixel 640.
    EXPECT_NEAR(worldCorners(*picture)[0].x, 0.5f * 1280, 0.5f);
    m.mobile_turned_on = false;
    h.frame();
    EXPECT_FALSE(picture->activeInHierarchy());
    // Switched on again so that the drone is destroyed while its picture is showing. The picture
    // is found by a path outside the drone, so its removal needs a check of its own.
    m.mobile_turned_on = true;
    h.frame();
    h.engine().destroy(&drone);
    h.frames(2);
    EXPECT_EQ(h.find("Drone(Clone) touch areas"), nullptr);
}
