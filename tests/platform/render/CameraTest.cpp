/*
 * Checks how the main camera is chosen and how points are converted between world and screen. The
 * fixture gives each test an 800 by 600 screen and a tagged camera at (0, 1, -10) looking along
 * +z, and the expected pixels follow from these numbers. Screen points have their origin at the
 * bottom left and carry the depth in front of the camera as z, which the way back to the world
 * needs.
 */
#include "platform/render/Camera.h"

#include "platform/input/InputSystem.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {
class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        h.input().screen().width = 800;
        h.input().screen().height = 600;
        Node& n = h.root("Camera");
        n.setTag("MainCamera");
        n.setLocalPosition({0, 1, -10});
        cam = n.addComponent<Camera>();
    }
    Harness h;
    // Points to the component on the node held by the harness, so it is valid only while h lives.
    Camera* cam = nullptr;
};
} // namespace

TEST_F(CameraFixture, MainIsTheEnabledTaggedOne) {
    Node& other = h.root("Other");
    other.addComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    // The untagged camera is still enabled, yet it does not step in: without an enabled tagged
    // camera the result is null.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraFixture, PointStraightAheadIsAtTheScreenCentre) {
    const glm::vec3 s = cam->worldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(s.x, 400, 1e-3);
    EXPECT_NEAR(s.y, 300, 1e-3);
    // The camera stands at z -10 and the point at z 0, so the depth is 10.
    EXPECT_NEAR(s.z, 10, 1e-4);
    // Up and right of the centre on screen.
    const glm::vec3 ur = cam->worldToScreenPoint({1, 2, 0});
    EXPECT_GT(ur.x, 400);
    EXPECT_GT(ur.y, 300);
}

TEST_F(CameraFixture, TopEdgeMatchesTheFieldOfView) {
    // At depth 10 a vertical field of view of 60° reaches 10 * tan 30°, about 5.77, above the
    // axis. That point must land on the top row, y 600.
    const float halfHeight = 10.0f * std::tan(glm::radians(30.0f));
    const glm::vec3 s = cam->worldToScreenPoint({0, 1 + halfHeight, 0});
    EXPECT_NEAR(s.y, 600, 1e-2);
}

TEST_F(CameraFixture, ScreenAndWorldRoundTrip) {
    // The depths differ (10, 15 and 30) and two points lie off the axis, so a conversion that
    // ignored s.z would fail.
    const glm::vec3 points[] = {{0, 1, 0}, {3, -2, 5}, {-4, 4, 20}};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = cam->worldToScreenPoint(p);
        const glm::vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3);
    }
}

TEST_F(CameraFixture, RayThroughAScreenPointPassesThroughTheWorldPoint) {
    cam->node().setLocalEulerAngles({10, 30, 0});
    const glm::vec3 target{2, 0, 5};
    const glm::vec3 s = cam->worldToScreenPoint(target);
    const Ray ray = cam->screenPointToRay({s.x, s.y});
    const glm::vec3 toTarget = target - ray.origin;
    // Projects the way to the target onto the ray. If the ray passes through the target, the
    // projection equals the whole vector. This works without knowing how far along the ray the
    // target lies, but needs a direction of unit length, which is checked last.
    const glm::vec3 along = ray.direction * glm::dot(toTarget, ray.direction);
    EXPECT_NEAR(glm::distance(along, toTarget), 0.0f, 1e-3);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5);
}
