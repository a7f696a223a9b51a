/*
 * Checks what a ray hits, in what order, and how distance, layer and trigger filters change the
 * answer. One group of tests shoots along a fixed row of boxes; the other builds single shapes
 * with their own scale, turn and offset and compares distance and normal with values worked out by
 * hand. Queries see the colliders as the world last took them in, so a node moved by hand needs a
 * frame or syncTransforms() before the ray.
 */
#include "PhysicsFixture.h"
#include "platform/math/Euler.h"

using namespace physics_test;

namespace {

class Raycast : public PhysicsTest {
protected:
    // Boxes on the z axis at 5, 10 and 15; a trigger in front of them at 2.
    void SetUp() override {
        // Unit boxes put the near faces half a metre before the centres: 4.5, 9.5 and 14.5, and
        // 1.5 for the trigger.
        box("Near", {0, 0, 5});
        box("Middle", {0, 0, 10});
        box("Far", {0, 0, 15});
        box("Zone", {0, 0, 2}, glm::vec3(1.0f), true);
    }
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
};

// The trigger at 1.5 m is closer than "Near", so the default query has to pass through it.
TEST_F(Raycast, ReturnsTheNearestColliderAndSkipsTriggers) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(forward, hit));
    EXPECT_EQ(hit.node->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hit.collider, hit.node->getComponent<BoxCollider>());
}

TEST_F(Raycast, SeesTriggersOnlyWhenAskedTo) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(forward, hit, math::kInfinity, Physics::kAllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.node->name(), "Zone");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
}

TEST_F(Raycast, HonoursTheMaximumDistance) {
    struct Case {
        // The limit is inclusive: 4.5 just reaches the near face, 4.4 stops short. Zero and
        // negative lengths find nothing.
        float maxDistance;
        const char* expected; // null: no hit
    } cases[] = {{4.4f, nullptr}, {4.5f, "Near"}, {100.0f, "Near"}, {0.0f, nullptr}, {-1.0f, nullptr}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::raycast(forward, hit, c.maxDistance);
        EXPECT_EQ(found, c.expected != nullptr) << c.maxDistance;
        if (found && c.expected) {
            EXPECT_EQ(hit.node->name(), c.expected) << c.maxDistance;
        }
    }
}

TEST_F(Raycast, AllHitsComeNearestFirst) {
    std::vector<std::string> names;
    // A length of 12 takes in the faces at 4.5 and 9.5 but not the one at 14.5.
    for (const RaycastHit& hit : Physics::raycastAll(forward, 12.0f))
        names.push_back(hit.node->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Middle"}));
    names.clear();
    for (const RaycastHit& hit :
         Physics::raycastAll(forward, math::kInfinity, Physics::kAllLayers, QueryTriggers::Collide))
        names.push_back(hit.node->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Near", "Middle", "Far"}));
}

TEST_F(Raycast, TheLayerMaskLeavesOutOtherLayers) {
    h.find("Near")->setLayer(8);
    RaycastHit hit;
    // A mask has one bit per layer. With bit 8 cleared "Near" is passed over; with bit 8 alone it
    // is the one box that can be hit.
    ASSERT_TRUE(Physics::raycast(forward, hit, math::kInfinity, ~(1 << 8)));
    EXPECT_EQ(hit.node->name(), "Middle");
    ASSERT_TRUE(Physics::raycast(forward, hit, math::kInfinity, 1 << 8));
    EXPECT_EQ(hit.node->name(), "Near");
}

TEST_F(Raycast, ARayStartingInsideAColliderDoesNotHitIt) {
    RaycastHit hit;
    // The origin is the centre of "Near", whose far face must not count either, so the next box is
    // the answer.
    ASSERT_TRUE(Physics::raycast(Ray{{0, 0, 5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.node->name(), "Middle");
}

TEST_F(Raycast, FollowsMovedCollidersAfterAStep) {
    h.find("Near")->setPosition({0, 30, 5});
    // The step takes in the node's new position, 30 m up and clear of the ray.
    h.frame();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(forward, hit));
    EXPECT_EQ(hit.node->name(), "Middle");
    // A node moved between steps is seen once the transforms are synced.
    h.find("Near")->setPosition({0, 0, 5});
    Physics::syncTransforms();
    ASSERT_TRUE(Physics::raycast(forward, hit));
    EXPECT_EQ(hit.node->name(), "Near");
}

class RaycastShapes : public PhysicsTest {};

TEST_F(RaycastShapes, EachShapeIsHitOnItsScaledAndTurnedSurface) {
    struct Case {
        const char* what;
        // Adds the collider under test. The lambdas capture nothing, so they fit a plain function
        // pointer.
        void (*make)(Node&);
        // A sphere stays round under uneven scale and takes the largest factor: radius 1 with
        // scale (1, 2, 1) is hit at 10 - 2 = 8, even along x.
        glm::vec3 scale;
        glm::vec3 euler;
        Ray ray;
        // The start's 10 m less the shape's reach towards the ray. A default capsule reaches 1 m
        // along its axis, giving 9, and 0.5 m sideways, giving 9.5.
        float distance;
        glm::vec3 normal;
    } cases[] = {
        {"box",
         [](Node& n) {
             n.addComponent<BoxCollider>()->setSize({2, 2, 2});
         },
         {1, 1, 1},
         {0, 0, 0},
         {{-10, 0, 0}, {1, 0, 0}},
         9.0f,
         {-1, 0, 0}},
        {"scaled box",
         [](Node& n) {
             // Half of 2 · 3 is 3, so the hit is at 10 - 3 = 7.
             n.addComponent<BoxCollider>()->setSize({2, 2, 2});
         },
         {3, 1, 1},
         {0, 0, 0},
         {{-10, 0, 0}, {1, 0, 0}},
         7.0f,
         {-1, 0, 0}},
        {"turned box",
         [](Node& n) {
             // The quarter turn lays the side of 4 along z: 10 - 2 = 8.
             n.addComponent<BoxCollider>()->setSize({4, 2, 2});
         },
         {1, 1, 1},
         {0, 90, 0},
         {{0, 0, -10}, {0, 0, 1}},
         8.0f,
         {0, 0, -1}},
        {"box off centre",
         [](Node& n) {
             auto* b = n.addComponent<BoxCollider>();
             // The default box is 1 wide, so its near face is at 3 - 0.5 = 2.5, which is 12.5 from
             // the start.
             b->setCenter({0, 0, 3});
         },
         {1, 1, 1},
         {0, 0, 0},
         {{0, 0, -10}, {0, 0, 1}},
         12.5f,
         {0, 0, -1}},
        {"sphere",
         [](Node& n) { n.addComponent<SphereCollider>()->setRadius(1.5f); },
         {1, 1, 1},
         {0, 0, 0},
         {{0, 10, 0}, {0, -1, 0}},
         8.5f,
         {0, 1, 0}},
        {"scaled sphere",
         [](Node& n) { n.addComponent<SphereCollider>()->setRadius(1.0f); },
         {1, 2, 1},
         {0, 0, 0},
         {{10, 0, 0}, {-1, 0, 0}},
         8.0f,
         {1, 0, 0}},
        {"capsule end",
         [](Node& n) { n.addComponent<CapsuleCollider>(); },
         {1, 1, 1},
         {0, 0, 0},
         {{0, 10, 0}, {0, -1, 0}},
         9.0f,
         {0, 1, 0}},
        {"capsule side",
         [](Node& n) { n.addComponent<CapsuleCollider>(); },
         {1, 1, 1},
         {0, 0, 0},
         {{10, 0.4f, 0}, {-1, 0, 0}},
         9.5f,
         {1, 0, 0}},
        {"capsule along x",
         [](Node& n) { n.addComponent<CapsuleCollider>()->setDirection(0); },
         {1, 1, 1},
         {0, 0, 0},
         {{10, 0, 0}, {-1, 0, 0}},
         9.0f,
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        // Each shape gets an engine of its own, so no earlier one stands in the ray's way. The
        // fixture's h is alive too but empty; the static query has to reach this one.
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& n = local.root("Shape");
        n.setLocalScale(c.scale);
        n.setRotation(math::fromEuler(c.euler));
        c.make(n);
        // One step takes in the size and centre that were set after the collider joined.
        local.frame();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(c.ray, hit)) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
        // Two unit vectors have a dot product of 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-4f) << c.what;
    }
}

TEST_F(RaycastShapes, HitsABodysCollidersWhereTheBodyIsNow) {
    Node& drone = h.root("Drone");
    auto* rb = drone.addComponent<Rigidbody>();
    rb->useGravity = false;
    Node& bodyNode = drone.addChild("Body");
    // The collider sits on a child, so the hit names the child as its node while the body and
    // transform() belong to the parent.
    bodyNode.setLocalPosition({0, 0, 2});
    bodyNode.addComponent<BoxCollider>();
    rb->setVelocity({0, 10, 0});
    h.frames(10); // 2 m up
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{0, 2, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.node, &bodyNode);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform(), &drone);
    // The child's near face is at 2 - 0.5 = 1.5, and the ray starts at -10.
    EXPECT_NEAR(hit.distance, 11.5f, 1e-3f);
}

TEST_F(RaycastShapes, BadRaysHitNothing) {
    box("Wall", {0, 0, 5});
    // NaN in the origin, a direction of no length and NaN in the direction must each give a plain
    // miss, although the wall is there to be hit.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Ray& r : {Ray{{nan, 0, 0}, {0, 0, 1}}, Ray{{0, 0, 0}, {0, 0, 0}}, Ray{{0, 0, 0}, {0, nan, 1}}})
        EXPECT_FALSE(Physics::raycast(r));
    EXPECT_TRUE(Physics::raycast(Ray{{0, 0, 0}, {0, 0, 7}})) << "the direction need not be of length 1";
}

} // namespace
