/*
 * Checks the simulated AR session: planes are placed as nodes in a room, become detected after a
 * delay, and can then be hit by rays from a screen point. ARSession advances the detection with
 * time, and ARRaycastManager casts through the main camera against the planes detected so far. A
 * test therefore runs the clock first, then aims the camera and casts from the screen centre. The
 * expected hits follow from the room's measurements in the fixture.
 */
#include "platform/services/ARSession.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// A room: a floor, a table to the right and a wall ahead, the device held at 1.5 m looking down
// 30° ahead.
class ARSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Node& origin = h.root("AR Session Origin");
        session = origin.addComponent<ARSession>();
        // Planes appear one second into the session. The table's extra second below puts it at
        // two, so a test can stop at a moment when the floor is known and the table is not.
        session->detectionDelay = 1.0f;
        rays = origin.addComponent<ARRaycastManager>();
        Node& cam = origin.addChild("AR Camera");
        // The manager is given no camera of its own and finds this one as the main camera, which
        // works by tag.
        cam.setTag("MainCamera");
        cam.setPosition({0, 1.5f, 0});
        cam.setEulerAngles({30, 0, 0});
        cam.addComponent<Camera>();

        floor = plane("Floor", {0, 0, 0}, {20, 20});
        table = plane("Table", {3, 0.75f, 2}, {1.2f, 0.8f});
        table->extraDelay = 1.0f;
        Node& w = h.root("Wall");
        w.setPosition({0, 1.5f, 8});
        // The turn of -90° about x takes the plane's up direction from +y to -z, towards the
        // camera. Its 6 by 3 rectangle then stands upright, from the floor to y 3.
        w.setEulerAngles({-90, 0, 0}); // its up faces the camera
        wall = w.addComponent<ARPlane>();
        wall->alignment = PlaneAlignment::Vertical;
        wall->size = {6, 3};
    }
    ARPlane* plane(const char* name, glm::vec3 at, glm::vec2 size) {
        Node& n = h.root(name);
        n.setPosition(at);
        auto* p = n.addComponent<ARPlane>();
        p->size = size;
        return p;
    }
    // The const_cast is needed because the harness offers its input only through a non-const call,
    // while this helper just reads the size. The halves are whole pixels, which is exact for even
    // sizes.
    glm::vec2 centre() const {
        const ScreenState& s = const_cast<Harness&>(h).input().screen();
        return {static_cast<float>(s.width / 2), static_cast<float>(s.height / 2)};
    }
    Harness h;
    ARSession* session = nullptr;
    ARRaycastManager* rays = nullptr;
    ARPlane *floor = nullptr, *table = nullptr, *wall = nullptr;
};

} // namespace

TEST_F(ARSessionTest, TheRaycastFromTheScreenCentreHitsTheFloorStraightAhead) {
    // Just past the one second delay, so the floor can be hit. The table still has to wait for its
    // extra second.
    h.seconds(1.1);
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(rays->raycast(centre(), hits, TrackableType::Planes));
    EXPECT_EQ(hits[0].plane.get(), floor);
    EXPECT_EQ(hits[0].trackableId, floor->node().id());
    // 1.5 m up, 30° down: the floor is met 1.5 / tan 30° ahead.
    EXPECT_NEAR(hits[0].pose.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.y, 0.0f, 1e-3f);
    EXPECT_NEAR(hits[0].pose.position.z, 1.5f / std::tan(glm::radians(30.0f)), 1e-3f);
    // Along the ray the distance is 1.5 / sin 30° = 3, unlike the 2.6 measured along the ground.
    EXPECT_NEAR(hits[0].distance, 3.0f, 1e-3f);
}

TEST_F(ARSessionTest, NothingIsHitBeforeThePlanesAreDetected) {
    std::vector<ARRaycastHit> hits;
    h.seconds(0.5);
    EXPECT_EQ(session->state(), ARSessionState::SessionInitializing);
    EXPECT_FALSE(rays->raycast(centre(), hits));
    EXPECT_TRUE(hits.empty());
    // The waits add up: 0.5 + 0.6 = 1.1 s is past the floor's delay, and one more second gives 2.1
    // s, past the table's two.
    h.seconds(0.6);
    EXPECT_EQ(session->state(), ARSessionState::SessionTracking);
    EXPECT_TRUE(floor->detected);
    EXPECT_FALSE(table->detected); // the table takes a second longer
    h.seconds(1.0);
    EXPECT_TRUE(table->detected);
    EXPECT_EQ(session->detectedPlanes().size(), 3u);
}

TEST_F(ARSessionTest, HitsOfEveryKindComeNearestFirst) {
    // Longer than the slowest plane takes, so that all three are known and a missing hit can only
    // come from the geometry.
    h.seconds(2.5);
    // Level with the camera towards the wall: the wall ahead, the floor never.
    Node& cam = *h.find("AR Session Origin/AR Camera");
    cam.setEulerAngles({0, 0, 0});
    std::vector<ARRaycastHit> hits;
    ASSERT_TRUE(rays->raycast(centre(), hits));
    // A level ray runs parallel to the floor and passes above the table, so the wall is the only
    // hit.
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].plane.get(), wall);
    EXPECT_EQ(hits[0].hitType, TrackableType::PlaneVertical);

    // Straight down over the table: the table first, then the floor beneath it.
    cam.setPosition({3, 2, 2});
    cam.setEulerAngles({90, 0, 0});
    ASSERT_TRUE(rays->raycast(centre(), hits));
    // The same vector is used again, so two entries rather than three show that a raycast replaces
    // the earlier hits instead of adding to them.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].plane.get(), table);
    EXPECT_EQ(hits[1].plane.get(), floor);
    EXPECT_LT(hits[0].distance, hits[1].distance);
    EXPECT_NEAR(hits[0].pose.position.y, 0.75f, 1e-4f);
}

TEST_F(ARSessionTest, TheKindsAskedForLimitTheHits) {
    h.seconds(2.5);
    Node& cam = *h.find("AR Session Origin/AR Camera");
    cam.setEulerAngles({0, 0, 0});
    std::vector<ARRaycastHit> hits;
    // The view is level, so the wall is straight ahead and would be hit if the kinds were ignored.
    // The next line shows that it is there.
    EXPECT_FALSE(rays->raycast(centre(), hits, TrackableType::PlaneHorizontalUp));
    EXPECT_TRUE(rays->raycast(centre(), hits, TrackableType::PlaneVertical));
}

TEST_F(ARSessionTest, ARayMissingThePlanesRectangleDoesNotHitIt) {
    h.seconds(2.5);
    Node& cam = *h.find("AR Session Origin/AR Camera");
    // The floor is 20 wide around the origin and ends at x 10. Its endless plane would still be
    // met at x 30, so the test fails if the rectangle is not checked.
    cam.setPosition({30, 2, 0}); // beyond the floor's edge
    cam.setEulerAngles({90, 0, 0});
    std::vector<ARRaycastHit> hits;
    EXPECT_FALSE(rays->raycast(centre(), hits));
}

TEST_F(ARSessionTest, WithoutACameraTheRaycastIsReported) {
    h.seconds(1.1);
    // Only the tag is taken away, and the camera component stays enabled. This is enough to leave
    // the manager without a main camera.
    h.find("AR Session Origin/AR Camera")->setTag("Untagged");
    std::vector<ARRaycastHit> hits;
    EXPECT_FALSE(rays->raycast(centre(), hits));
    EXPECT_TRUE(h.logged("ARRaycastManager: no AR camera (none set and no main camera)"));
}

TEST_F(ARSessionTest, TheCameraFeedRunsWithTheSession) {
    // No time has passed yet: the feed starts with the session and does not wait for planes to be
    // detected.
    EXPECT_TRUE(session->cameraFeedActive());
    session->setEnabled(false);
    EXPECT_FALSE(session->cameraFeedActive());
    EXPECT_EQ(session->state(), ARSessionState::None);
}

TEST(ARComponents, KnownByClassName) {
    registerARComponents();
    // Registering a second time must leave the names findable, as other callers may already have
    // registered them.
    registerARComponents();
    for (const char* name : {"ARSession", "ARPlane", "ARRaycastManager"})
        EXPECT_NE(ComponentRegistry::global().find(name), nullptr) << name;
}
