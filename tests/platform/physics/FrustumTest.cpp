/*
 * Checks the test that decides whether a box lies in a camera's view. The planes come either from
 * plain view numbers or from a Camera component on a turned node, and world-space bounds are held
 * against them. The last test pins down the collider bounds that the camera test feeds in, so a
 * failure there can explain one in the other.
 */
#include "PhysicsFixture.h"
#include "platform/render/Camera.h"
#include "platform/math/Euler.h"
#include "platform/physics/GeometryUtility.h"

using namespace physics_test;

namespace {

class Frustum : public PhysicsTest {
protected:
    // At the origin looking along +z: 60° high, as wide as it is high.
    FrustumPlanes planes = GeometryUtility::calculateFrustumPlanes(glm::vec3(0.0f), glm::quat(1, 0, 0, 0),
                                                                   60.0f, 1.0f, 0.3f, 100.0f);
};

// Bounds takes a full size, so a box of 1 reaches 0.5 from its centre. At edge + 0.45 its left
// side is at 5.72, inside the 6.06 m the view reaches at z = 10.5; at edge + 0.85 it is at 6.12,
// outside.
TEST_F(Frustum, BoxesInsideTheViewPassAndOthersDoNot) {
    // At 10 m ahead the view reaches tan(30°)·10 ≈ 5.77 m to each side.
    const float edge = std::tan(glm::radians(30.0f)) * 10.0f;
    struct Case {
        const char* what;
        Bounds bounds;
        bool visible;
    } cases[] = {
        {"straight ahead", Bounds({0, 0, 10}, glm::vec3(1.0f)), true},
        {"just inside the right edge", Bounds({edge + 0.45f, 0, 10}, glm::vec3(1.0f)), true},
        // The box's far face is where the view is widest: tan(30°)·10.5.
        {"just outside the right edge", Bounds({edge + 0.85f, 0, 10}, glm::vec3(1.0f)), false},
        {"just inside the top", Bounds({0, edge + 0.45f, 10}, glm::vec3(1.0f)), true},
        {"behind the camera", Bounds({0, 0, -10}, glm::vec3(1.0f)), false},
        {"right behind the eye", Bounds({0, 0, -0.6f}, glm::vec3(1.0f)), false},
        {"beyond the far plane", Bounds({0, 0, 101}, glm::vec3(1.0f)), false},
        {"astride the near plane", Bounds({0, 0, 0}, glm::vec3(1.0f)), true},
        {"big enough to hold the camera's view", Bounds({0, 0, 50}, glm::vec3(500.0f)), true},
    };
    // The 500 m box has all its corners outside the view, so a test that only looked for corners
    // inside would fail here.
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::testPlanesAABB(planes, c.bounds), c.visible) << c.what;
}

TEST_F(Frustum, ACameraComponentGivesItsOwnView) {
    Node& camNode = h.root("Camera");
    auto* cam = camNode.addComponent<Camera>();
    camNode.setPosition({0, 2, 0});
    camNode.setRotation(math::fromEuler(0, 90, 0)); // looks along +x
    Node& drone = h.root("Drone");
    drone.addComponent<BoxCollider>();
    struct Case {
        // Without the turn, (0, 2, 10) would be straight ahead. The last two points bracket the
        // default far plane: near faces at 999.5 and 1001.5.
        glm::vec3 at;
        bool visible;
    } cases[] = {{{10, 2, 0}, true},
                 {{-10, 2, 0}, false},
                 {{0, 2, 10}, false},
                 {{1000, 2, 0}, true},
                 {{1002, 2, 0}, false}};
    for (const Case& c : cases) {
        drone.setPosition(c.at);
        // No frame runs after the move, so bounds() has to follow the node's present position.
        const Bounds b = drone.getComponent<BoxCollider>()->bounds();
        EXPECT_EQ(GeometryUtility::testPlanesAABB(GeometryUtility::calculateFrustumPlanes(*cam), b),
                  c.visible)
            << c.at.x << " " << c.at.z;
    }
}

TEST_F(Frustum, ColliderBoundsCoverTheTurnedAndScaledShape) {
    Node& n = h.root("Crate");
    n.setPosition({1, 2, 3});
    n.setLocalScale({2, 1, 1});
    n.setRotation(math::fromEuler(0, 0, 90)); // the long x side now stands upright
    auto* b = n.addComponent<BoxCollider>();
    // Size 2 times scale 2 makes a side of 4, hence half of it, 2, along y after the turn.
    b->setSize({2, 1, 1});
    const Bounds bounds = b->bounds();
    EXPECT_NEAR(bounds.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.z, 0.5f, 1e-5f);

    Node& s = h.root("Ball");
    s.setPosition({0, 5, 0});
    const Bounds sb = s.addComponent<SphereCollider>()->bounds();
    EXPECT_EQ(sb.min(), glm::vec3(-0.5f, 4.5f, -0.5f));
    EXPECT_EQ(sb.max(), glm::vec3(0.5f, 5.5f, 0.5f));

    Node& c = h.root("Capsule");
    const Bounds cb = c.addComponent<CapsuleCollider>()->bounds();
    EXPECT_EQ(cb.extents, glm::vec3(0.5f, 1.0f, 0.5f));
}

} // namespace
