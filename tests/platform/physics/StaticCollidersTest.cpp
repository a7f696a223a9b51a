/*
 * Checks that colliders without a rigidbody follow changes made to their nodes, fields and
 * hierarchy, and that rays and contacts still name the right box afterwards. A test changes the
 * scene, lets at least one frame run so that the physics world takes the change in, and then
 * probes it with vertical rays or with a ContactLog on a body. The frame between change and probe
 * is essential, because the tests promise the new state only at the next step. Distances and frame
 * counts belong together: 50 frames at 4 m/s cover 4 m here, so a frame stands for 0.02 s.
 */
#include "PhysicsFixture.h"
#include "platform/core/FieldAccess.h"

using namespace physics_test;

namespace {

// The name of the nearest solid collider straight below `x, z`, or "" when there is none.
std::string below(float x, float z) {
    // The ray starts at y 50 and is 100 long, so it sees solid surfaces between y 50 and y -50.
    // Anything a test places must lie in that span, or it counts as absent.
    RaycastHit hit;
    if (!Physics::raycast(Ray{{x, 50, z}, {0, -1, 0}}, hit, 100.0f)) return "";
    return hit.node->name();
}

// Casts the same ray as below() but returns the height of the hit, with -1 for no hit. The tops
// measured with it lie above zero, so -1 cannot be mistaken for a surface.
float topBelow(float x, float z) {
    RaycastHit hit;
    if (!Physics::raycast(Ray{{x, 50, z}, {0, -1, 0}}, hit, 100.0f)) return -1.0f;
    return hit.point.y;
}

class StaticColliders : public PhysicsTest {
protected:
    // A row of ten unit boxes along x, "Box0" … "Box9", two metres apart.
    std::vector<Node*> row() {
        // The index in the vector, the number in the name and the place agree: boxes[7] is "Box7"
        // at x 14. The tests rely on this to work out positions from an index.
        std::vector<Node*> boxes;
        for (int i = 0; i < 10; ++i)
            boxes.push_back(&box("Box" + std::to_string(i), {float(i) * 2.0f, 0, 0}));
        return boxes;
    }
    Node& dropBall(const std::string& name, float x) {
        // Sized for a unit box at y 0: the ball's lowest point starts at 1.2 - 0.4 = 0.8, which is
        // 0.3 above the box top at 0.5. It comes to rest with its centre at 0.9.
        Node& b = ball(name, {x, 1.2f, 0}, 0.4f);
        return b;
    }
};

// The cases build on each other, since the nodes are never reset. Each expected place therefore
// depends on all moves before it, and reordering or removing a case changes the numbers of those
// that follow.
TEST_F(StaticColliders, MovesOfTheNodeOrOfAnyAncestorAreTakenInAtTheNextStep) {
    Node& street = h.root("Street");
    Node& block = street.addChild("Block");
    Node& wall = block.addChild("Wall");
    wall.addComponent<BoxCollider>();
    h.frame();
    EXPECT_EQ(below(0, 0), "Wall");

    struct Case {
        const char* what;
        void (*move)(Node& street, Node& block, Node& wall);
        glm::vec3 expected;
    } cases[] = {
        {"the node itself",
         [](Node&, Node&, Node& w) {
             w.setLocalPosition({3, 0, 0});
         },
         {3, 0, 0}},
        {"its parent",
         [](Node&, Node& b, Node&) {
             // Street is still at the origin and the wall keeps its local x of 3, so the world
             // place becomes (3, 0, 4).
             b.setLocalPosition({0, 0, 4});
         },
         {3, 0, 4}},
        {"its grandparent",
         [](Node& s, Node&, Node&) {
             s.setLocalPosition({10, 0, 0});
         },
         {13, 0, 4}},
        // Two ancestors moved one after the other before any step reads the wall's place.
        {"parent then grandparent",
         [](Node& s, Node& b, Node&) {
             b.setLocalPosition({0, 0, 8});
             s.setLocalPosition({20, 0, 0});
         },
         {23, 0, 8}},
        {"grandparent then the node",
         [](Node& s, Node&, Node& w) {
             s.setLocalPosition({30, 0, 0});
             // Street at x 30, block at z 8 and the wall's local x of -3 add up to (27, 0, 8).
             w.setLocalPosition({-3, 0, 0});
         },
         {27, 0, 8}},
        {"a turn of the parent",
         [](Node&, Node& b, Node&) {
             // A quarter turn about y takes the wall's local offset (-3, 0, 0) to (0, 0, 3). Added
             // to the block's place at (30, 0, 8), this gives (30, 0, 11).
             b.setLocalEulerAngles({0, 90, 0});
         },
         {30, 0, 11}},
        {"a new parent", [](Node&, Node&, Node& w) { w.setParent(nullptr, false); }, {-3, 0, 0}},
    };
    // Holds the place before the current move. Every case moves the wall well over half a box
    // width, so the old spot and the new one cannot overlap.
    glm::vec3 was = wall.position();
    for (const Case& c : cases) {
        c.move(street, block, wall);
        // Checks the node's own transform before the step, so that a wrong expected value stops
        // the test here and is not taken for a physics failure.
        ASSERT_NEAR(glm::length(wall.position() - c.expected), 0.0f, 1e-4f) << c.what;
        h.frame();
        EXPECT_EQ(below(c.expected.x, c.expected.z), "Wall") << c.what;
        EXPECT_EQ(below(was.x, was.z), "") << "nothing left where it was: " << c.what;
        was = c.expected;
    }
}

// The tops follow from centre plus half the height: 3 / 2 = 1.5, then 1 + 1.5 = 2.5, then 1 + 5 /
// 2 = 3.5.
TEST_F(StaticColliders, FieldsWrittenBySettersOrReflectionAreTakenInAtTheNextStep) {
    Node& pad = box("Pad", {0, 0, 0});
    auto* shape = pad.getComponent<BoxCollider>();
    h.frame();
    EXPECT_NEAR(topBelow(0, 0), 0.5f, 1e-4f);

    shape->setSize({1, 3, 1});
    h.frame();
    EXPECT_NEAR(topBelow(0, 0), 1.5f, 1e-4f) << "setSize";

    shape->setCenter({0, 1, 0});
    h.frame();
    EXPECT_NEAR(topBelow(0, 0), 2.5f, 1e-4f) << "setCenter";

    std::string error;
    // writeField needs a resolver for node paths. The values written here are plain numbers and a
    // bool, so one that finds nothing is enough.
    const PathResolver none = [](std::string_view) -> Node* { return nullptr; };
    ASSERT_TRUE(writeField(*shape, "size", "[1, 5, 1]", none, error)) << error;
    h.frame();
    EXPECT_NEAR(topBelow(0, 0), 3.5f, 1e-4f) << "a script's set";

    ASSERT_TRUE(writeField(*shape, "isTrigger", "true", none, error)) << error;
    h.frame();
    EXPECT_EQ(below(0, 0), "") << "a trigger is not hit by rays that skip triggers";
    // Starts above the pad's top at 3.5 and falls into it. The pad is a trigger now, so the ball
    // is reported but not held up.
    Node& crate = ball("Crate", {0, 6, 0});
    auto* log = crate.addComponent<ContactLog>();
    h.frames(40);
    EXPECT_EQ(log->count("TriggerEnter Pad"), 1);

    shape->setIsTrigger(false);
    crate.setPosition({0, 8, 0});
    // The ball has gathered speed while falling through the trigger. Without this reset it would
    // hit the pad from y 8 with that speed added.
    body(crate).setVelocity({0, 0, 0});
    h.frames(60);
    EXPECT_EQ(log->count("CollisionEnter Pad"), 1) << "solid again";
    EXPECT_NEAR(crate.position().y, 3.5f + 0.5f, 0.03f) << "rests on the grown pad";
}

TEST_F(StaticColliders, ContactsAndRaysNameTheRightBoxAfterOthersLeaveTheWorld) {
    std::vector<Node*> boxes = row();
    h.frame();
    // Leaving in an order that moves boxes around in the world's own lists.
    h.engine().destroyImmediate(boxes[3]);
    // The three ways of leaving are mixed on purpose: destroying the node, deactivating it and
    // disabling only its collider. Boxes 0 and 3 are destroyed, so their pointers must not be used
    // from here on.
    boxes[7]->setActive(false);
    h.engine().destroyImmediate(boxes[0]);
    boxes[5]->getComponent<BoxCollider>()->setEnabled(false);
    h.frame();
    const std::vector<int> gone = {0, 3, 5, 7};
    for (int i = 0; i < 10; ++i) {
        const bool left = std::find(gone.begin(), gone.end(), i) != gone.end();
        EXPECT_EQ(below(float(i) * 2.0f, 0), left ? "" : "Box" + std::to_string(i)) << i;
    }
    // The boxes that stayed still carry what falls on them and say so by name.
    std::vector<ContactLog*> logs;
    // Must list the same indices in the same order as the checking loop below, because logs[k] is
    // matched to its box only by position.
    for (int i : {1, 2, 4, 6, 8, 9}) {
        Node& b = dropBall("Ball" + std::to_string(i), float(i) * 2.0f);
        logs.push_back(b.addComponent<ContactLog>());
    }
    h.frames(60);
    int k = 0;
    for (int i : {1, 2, 4, 6, 8, 9}) {
        EXPECT_EQ(logs[k]->folded(), (std::vector<std::string>{"CollisionEnter Box" + std::to_string(i),
                                                               "CollisionStay Box" + std::to_string(i)}))
            << i;
        ++k;
    }
    // One that moved after the others left still moves itself and nothing else.
    boxes[9]->setPosition({18, 0, 10});
    // Coming back and moving are taken in by the same frame: Box7 returns at x 14 while Box9 has
    // gone to z 10.
    boxes[7]->setActive(true);
    h.frame();
    EXPECT_EQ(below(18, 10), "Box9");
    EXPECT_EQ(below(14, 0), "Box7") << "back in the world";
    Node& late = ball("Late", {18, 1.2f, 10}, 0.4f);
    auto* lateLog = late.addComponent<ContactLog>();
    h.frames(60);
    EXPECT_EQ(lateLog->folded(), (std::vector<std::string>{"CollisionEnter Box9", "CollisionStay Box9"}));
    EXPECT_NEAR(late.position().y, 0.9f, 0.02f) << "carried where the box went";
}

// A contact that was dropped and found again would show up as an exit or a second enter in the
// log. The other boxes stand 30 m away, so they can affect the ball only through the world's
// bookkeeping.
TEST_F(StaticColliders, AddingOrRemovingOtherCollidersLeavesARestingBodysContactAlone) {
    box("Floor", {0, 0, 0}, {10, 1, 10});
    Node& crate = ball("Crate", {0, 1.2f, 0});
    auto* log = crate.addComponent<ContactLog>();
    h.frames(60);
    // Taken once the ball has settled. The later comparison allows just 0.0001 m, so even a small
    // jolt from rebuilding the contact would fail.
    const float rest = crate.position().y;
    Node& shed = box("Shed", {30, 0, 0});
    h.frames(5);
    h.engine().destroyImmediate(&shed);
    h.frames(5);
    box("Kiosk", {-30, 0, 0});
    h.frames(5);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor"}));
    EXPECT_NEAR(crate.position().y, rest, 1e-4f);
}

TEST_F(StaticColliders, AColliderPutUnderABodyMovesWithItAndIsStaticAgainWhenTakenOut) {
    Node& cart = h.root("Cart");
    cart.setPosition({0, 10, 0});
    auto* rb = cart.addComponent<Rigidbody>();
    rb->useGravity = false;
    cart.addComponent<SphereCollider>();
    Node& crate = box("Crate", {0, 10, 5});
    h.frame();
    // The crate keeps its world place when it is put under the cart, which is why it is later
    // found at z 5 and has moved only along x.
    crate.setParent(&cart);
    rb->setVelocity({4, 0, 0});
    h.frames(50); // 4 m
    EXPECT_NEAR(crate.position().x, 4.0f, 1e-3f);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), rb);
    EXPECT_EQ(below(4, 5), "Crate");
    EXPECT_EQ(below(0, 5), "");

    crate.setParent(nullptr);
    h.frames(50);
    EXPECT_EQ(crate.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(below(4, 5), "Crate") << "left where it was taken out";
    EXPECT_GT(cart.position().x, 7.9f);
}

// The log sits on the drone while the trigger sits on its child, so the count also depends on a
// child collider's reports reaching the node with the body.
TEST_F(StaticColliders, ATriggerMovedOnItsBodyReportsFromItsNewPlace) {
    Node& post = box("Post", {0, 0, 5}, glm::vec3(0.5f));
    (void)post;
    Node& drone = h.root("Drone");
    auto* rb = drone.addComponent<Rigidbody>();
    rb->useGravity = false;
    auto* log = drone.addComponent<ContactLog>();
    Node& zone = drone.addChild("Zone");
    zone.addComponent<BoxCollider>()->setIsTrigger(true);
    h.frame();
    // Moved 3 m to the side of the drone: the drone flies past the post, the zone does not.
    zone.setLocalPosition({3, 0, 0});
    rb->setVelocity({0, 0, 5});
    // 60 frames at 5 m/s take the drone to z 6, past the post at z 5. The zone passes 3 m to the
    // side, well clear of the post's half width of 0.25.
    h.frames(60);
    EXPECT_EQ(log->count("TriggerEnter Post"), 0);
    // And back in front: now it passes the post on the way back.
    zone.setLocalPosition({0, 0, 0});
    rb->setVelocity({0, 0, -5});
    h.frames(60);
    EXPECT_EQ(log->count("TriggerEnter Post"), 1);
}

TEST_F(StaticColliders, ASceneOfManyIsTakenInAndLeftCompletely) {
    for (int i = 0; i < 500; ++i)
        box("Box", {float(i % 25) * 3.0f, 0, float(i / 25) * 3.0f}, glm::vec3(1.0f), i % 5 == 0);
    h.frame();
    PhysicsWorld& world = h.engine().module<PhysicsWorld>();
    EXPECT_EQ(world.colliderCount(), 500u);
    // The ray runs along the first row of 25 boxes, i 0 to 24. Five of them (0, 5, 10, 15 and 20)
    // are triggers, which leaves 20 hits.
    EXPECT_EQ(Physics::raycastAll(Ray{{-5, 0, 0}, {1, 0, 0}}, 200.0f).size(), 20u)
        << "a row, triggers skipped";
    // All boxes share one name, so the loop ends only because destroyImmediate takes a node out of
    // the scene at once. A delayed removal would find the same node again and again.
    while (Node* n = h.find("Box"))
        h.engine().destroyImmediate(n);
    h.frame();
    EXPECT_EQ(world.colliderCount(), 0u);
    EXPECT_FALSE(Physics::raycast(Ray{{-5, 0, 0}, {1, 0, 0}}));
}

} // namespace
