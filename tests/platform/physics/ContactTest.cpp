/*
 * Sets up small physics scenes, runs them for a fixed number of 0.02 s steps, and compares the
 * reports the nodes received and the places the bodies reached with values worked out by hand.
 * ContactLog components record the reports as lines of kind and other node's name, and folded()
 * merges repeats, so a long contact reads as enter, stay, exit. Scenes with one body use the
 * fixture's harness; tests that loop over cases build a fresh one for each, so that no case meets
 * the bodies of another.
 */
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

class Triggers : public PhysicsTest {};

TEST_F(Triggers, ABodySlidingThroughGivesEnterStaysExitInThatOrder) {
    Node& gate = box("Detector", {0, 0, 0}, {2, 2, 0.5f}, true);
    auto* gateLog = gate.addComponent<ContactLog>();
    Node& drone = ball("Drone", {0, 0, -3});
    auto* droneLog = drone.addComponent<ContactLog>();
    body(drone).useGravity = false;
    body(drone).setVelocity({0, 0, 5});
    h.frames(60); // 6 m: in and out again

    const std::vector<std::string> gateSaw = {"TriggerEnter Drone", "TriggerStay Drone", "TriggerExit Drone"};
    EXPECT_EQ(gateLog->folded(), gateSaw);
    const std::vector<std::string> droneSaw = {"TriggerEnter Detector", "TriggerStay Detector",
                                               "TriggerExit Detector"};
    EXPECT_EQ(droneLog->folded(), droneSaw);
    // In for about (0.5 + 1) m at 5 m/s: 0.3 s, 15 steps.
    EXPECT_NEAR(gateLog->count("TriggerStay Drone"), 15, 2);
    EXPECT_NEAR(drone.position().z, -3.0f + 60 * 0.02f * 5.0f, 1e-4f) << "a trigger does not slow the body";
    EXPECT_EQ(gateLog->count("CollisionEnter Drone"), 0);
}

TEST_F(Triggers, ATriggerReportsStaticCollidersToo) {
    Node& pad = box("Pad", {10, 0, 0}, glm::vec3(1.0f), true);
    auto* log = pad.addComponent<ContactLog>();
    box("Wall", {0, 0, 0});
    h.frames(2);
    // Nothing overlaps yet, so a report here would be a false one.
    EXPECT_TRUE(log->lines.empty());
    // The pad is moved onto the wall (a pick-up pad goes to a new spot).
    pad.setPosition({0.3f, 0, 0});
    // At x = 0.3 the pad spans -0.2 to 0.8 and so covers the wall's centre. Neither node is given
    // a Rigidbody here. The first frame brings the enter, the second a stay.
    h.frames(2);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"TriggerEnter Wall", "TriggerStay Wall"}));
}

TEST_F(Triggers, ReportsReachTheBodysNodeForAColliderOnAChild) {
    box("Tray", {0, 0, 0}, {2, 2, 2}, true);
    Node& drone = h.root("Drone");
    drone.setPosition({0, 0, -4});
    auto* rb = drone.addComponent<Rigidbody>();
    rb->useGravity = false;
    auto* rootLog = drone.addComponent<ContactLog>();
    Node& bodyNode = drone.addChild("Body");
    bodyNode.setLocalPosition({0, 0, 1});
    // The only collider sits on the child, while the Rigidbody is on the parent; both nodes must
    // still get the report.
    bodyNode.addComponent<BoxCollider>();
    auto* childLog = bodyNode.addComponent<ContactLog>();
    rb->setVelocity({0, 0, 5});
    // 20 steps of 0.1 m bring the root to z = -2 and the child to -1, the tray's near face. The
    // root itself is still 1 m away from the tray, so its report can only come from the child's
    // collider.
    h.frames(20);
    ASSERT_FALSE(rootLog->lines.empty());
    EXPECT_EQ(rootLog->lines.front(), "TriggerEnter Tray");
    ASSERT_FALSE(childLog->lines.empty());
    EXPECT_EQ(childLog->lines.front(), "TriggerEnter Tray");
    // The child keeps its local offset of 1 m: it is carried along by the body and not moved on
    // its own.
    EXPECT_NEAR(bodyNode.position().z, drone.position().z + 1.0f, 1e-5f);
}

TEST_F(Triggers, DeactivatingTheTriggerEndsTheContactAndRemovesIt) {
    Node& gate = box("Detector", {0, 0, 0}, {2, 2, 2}, true);
    Node& drone = ball("Drone", {0, 0, 0});
    body(drone).useGravity = false;
    auto* log = drone.addComponent<ContactLog>();
    h.frames(3);
    // The drone rests at the gate's centre without gravity, so switching the gate off is the only
    // thing that can end the contact.
    gate.setActive(false);
    h.frames(3);
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"TriggerEnter Detector", "TriggerStay Detector",
                                                       "TriggerExit Detector"}));
    gate.setActive(true);
    h.frames(2);
    // The last line was the exit before; a stay at the end means that a new enter has come and the
    // contact has gone on.
    EXPECT_EQ(log->folded().back(), "TriggerStay Detector") << "active again, it reports again";
}

class Collisions : public PhysicsTest {};

TEST_F(Collisions, AnImpactGivesEnterWithTheNormalOutOfTheHitSurface) {
    struct Case {
        const char* name;
        glm::vec3 start, velocity, normal;
    } cases[] = {
        {"falling onto the top", {0, 3, 0}, {0, -5, 0}, {0, 1, 0}},
        {"flying into the side", {-3, 0, 0}, {8, 0, 0}, {-1, 0, 0}},
        {"rising into the bottom", {0, -3, 0}, {0, 8, 0}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        // A new world for each case, with the wall 2 m wide around the origin, so its faces are 1
        // m out along each axis.
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& wall = local.root("Wall");
        wall.addComponent<BoxCollider>()->setSize({2, 2, 2});
        auto* wallLog = wall.addComponent<ContactLog>();
        Node& drone = local.root("Drone");
        drone.setPosition(c.start);
        drone.addComponent<SphereCollider>();
        auto* rb = drone.addComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity(c.velocity);
        auto* log = drone.addComponent<ContactLog>();
        // Enough for each case to arrive: the ball's centre has 1.5 m to go from 3 to 1.5, which
        // takes 15 steps at 5 m/s and 10 at 8 m/s.
        local.frames(40);
        // An assertion that ends the test, because front() on an empty list is undefined.
        ASSERT_FALSE(log->enters.empty()) << c.name;
        EXPECT_EQ(log->lines.front(), "CollisionEnter Wall") << c.name;
        const Collision& hit = log->enters.front();
        ASSERT_GE(hit.contactCount(), 1) << c.name;
        // For two unit vectors the dot product is 1 only when they point the same way, so one
        // number checks the whole direction.
        EXPECT_NEAR(glm::dot(hit.getContact(0).normal, c.normal), 1.0f, 1e-3f) << c.name;
        EXPECT_EQ(hit.node, &wall);
        // The wall has no Rigidbody, so there is none to name.
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Seen from the drone, the wall comes towards it at -velocity. For the fall at (0, -5, 0)
        // that is (0, 5, 0), and both sides of the comparison are 25. It must be the speed before
        // the impact, not what is left after it.
        EXPECT_NEAR(glm::dot(hit.relativeVelocity, -c.velocity), glm::dot(c.velocity, c.velocity), 1e-3f)
            << c.name;
        // The wall hears of it too, with the normal out of the drone.
        ASSERT_FALSE(wallLog->enters.empty()) << c.name;
        EXPECT_EQ(wallLog->enters.front().node, &drone);
        EXPECT_NEAR(glm::dot(wallLog->enters.front().getContact(0).normal, -c.normal), 1.0f, 1e-3f) << c.name;
        EXPECT_GT(glm::dot(drone.position() - c.start, c.velocity), 0.0f);
        // Half the wall, 1 m, plus the ball's radius, 0.5 m, plus 5 cm of slack.
        EXPECT_LT(glm::length(drone.position()), 1.0f + 0.5f + 0.05f) << "the wall stopped it: " << c.name;
    }
}

TEST_F(Collisions, RestingGivesStaysAndLiftingOffGivesExit) {
    Node& floor = box("Floor", {0, 0, 0}, {10, 1, 10});
    (void)floor;
    Node& crate = ball("Crate", {0, 1.2f, 0});
    auto* log = crate.addComponent<ContactLog>();
    h.frames(60);
    // A single enter followed by stays only: a resting contact that flickered would show an exit
    // and a second enter.
    EXPECT_EQ(log->folded(), (std::vector<std::string>{"CollisionEnter Floor", "CollisionStay Floor"}));
    // The floor's top is at 0.5 and the ball's radius is 0.5, so its centre comes to rest at 1.0.
    EXPECT_NEAR(crate.position().y, 1.0f, 0.02f) << "rests on the floor";
    body(crate).setVelocity({0, 10, 0});
    // At 10 m/s, five steps lift the ball by nearly 1 m, well clear of the floor.
    h.frames(5);
    EXPECT_EQ(log->folded().back(), "CollisionExit Floor");
}

TEST_F(Collisions, TriggersMakeNoContacts) {
    box("Zone", {0, 0, 0}, {10, 1, 10}, true);
    Node& crate = ball("Crate", {0, 1.2f, 0});
    auto* log = crate.addComponent<ContactLog>();
    // 30 steps are 0.6 s, in which a free fall covers about 1.8 m: from y = 1.2 to below zero.
    h.frames(30);
    EXPECT_LT(crate.position().y, 0.0f) << "fell through";
    EXPECT_EQ(log->count("CollisionEnter Zone"), 0);
    EXPECT_EQ(log->count("TriggerEnter Zone"), 1);
}

// Destroys the node it hits, from inside the report.
class Breaker : public Component {
    ENGINE_COMPONENT(Breaker)
public:
    // Takes effect within the call, so the other node is gone while the same contact may still
    // have a report due to it.
    void OnCollisionEnter(const Collision& c) override { destroyImmediate(c.node); }
};

// Counts the reports that reach it; the count outlives the component.
class Witness : public Component {
    ENGINE_COMPONENT(Witness)
public:
    // One count for the whole class, so a test has to set it to zero before it starts.
    static inline int reports = 0;
    void OnCollisionEnter(const Collision&) override { ++reports; }
};

TEST_F(Collisions, DestroyingTheOtherSideInsideAReportIsSafe) {
    // The drone is older, so its report comes first and the wall is gone before its own.
    Node& drone = ball("Drone", {0, 2, 0});
    drone.addComponent<Breaker>();
    Node& wall = box("Wall", {0, 0, 0});
    Witness::reports = 0;
    wall.addComponent<Witness>();
    h.frames(60);
    // The wall went away during the drone's report, so its own must be dropped and not delivered
    // to a destroyed component.
    EXPECT_EQ(Witness::reports, 0);
    EXPECT_EQ(h.errorCount(), 0);
    EXPECT_LT(drone.position().y, 0.0f) << "nothing left to stand on";
}

TEST_F(Collisions, ZeroSizeCollidersAreLeftOutWithALogLine) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*make)(Node&);
    } cases[] = {
        {"box of zero size",
         [](Node& n) {
             n.addComponent<BoxCollider>()->setSize({1, 0, 1});
         }},
        {"negative box",
         [](Node& n) {
             n.addComponent<BoxCollider>()->setSize({1, -1, 1});
         }},
        {"sphere of zero radius", [](Node& n) { n.addComponent<SphereCollider>()->setRadius(0); }},
        {"capsule of no radius", [](Node& n) { n.addComponent<CapsuleCollider>()->setRadius(0); }},
        {"capsule along no axis", [](Node& n) { n.addComponent<CapsuleCollider>()->setDirection(7); }},
        {"scaled to nothing",
         [](Node& n) {
             n.setLocalScale(glm::vec3(0.0f));
             n.addComponent<BoxCollider>();
         }},
    };
    for (const Case& c : cases) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& n = local.root("Odd");
        c.make(n);
        // A body is added as well, so that the bad shape also goes through the handling of a
        // moving object.
        n.addComponent<Rigidbody>();
        local.frames(3);
        EXPECT_GE(local.errorCount(), 1) << c.what;
        // The ray runs straight down the y axis, where the node starts and along which it would
        // fall, so a shape that had been made after all would be hit.
        EXPECT_FALSE(Physics::raycast(Ray{{0, 10, 0}, {0, -1, 0}})) << c.what;
        // A shape without volume can lead to a division by zero in mass or inertia; the NaN would
        // turn up in the position.
        EXPECT_TRUE(allFinite(n.position())) << c.what;
    }
}

} // namespace

namespace {

class FastBodies : public PhysicsTest {};

// A 0.3 m ball shot along z at something 0.1 m thick at z = 0: at four speeds, and from eight
// starting points spread over one step's travel, so that without a sweep some runs would jump
// over it between two steps.
struct Shot {
    float speed;
    int phase;
    // At 80 m/s a step covers 1.6 m, so phase 4 of 8 starts half a step further back, at -2.8.
    float start() const { return -2.0f - speed * 0.02f * float(phase) / 8.0f; }
    // Steps enough to be 2 m past the target.
    int steps() const { return int(std::ceil((4.0f + speed * 0.02f) / (speed * 0.02f))) + 1; }
};

// Four speeds with eight phases each: 32 shots.
std::vector<Shot> shots() {
    std::vector<Shot> out;
    for (float speed : {10.0f, 20.0f, 40.0f, 80.0f})
        for (int phase = 0; phase < 8; ++phase)
            out.push_back({speed, phase});
    return out;
}

// Gravity is off, so the path is a straight line and the end point can be computed exactly. Ball
// and target overlap over 0.3 + 0.1 = 0.4 m of travel, while a step is 0.2 m at 10 m/s and 1.6 m
// at 80 m/s.
Node& shootBall(engine::testing::Harness& h, const Shot& s) {
    Node& ball = h.root("Ball");
    ball.setPosition({0, 0, s.start()});
    ball.addComponent<SphereCollider>()->setRadius(0.15f);
    auto* rb = ball.addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setVelocity({0, 0, s.speed});
    return ball;
}

Node& thinBox(engine::testing::Harness& h, const char* name, bool trigger) {
    Node& n = h.root(name);
    auto* c = n.addComponent<BoxCollider>();
    c->setSize({4, 4, 0.1f});
    c->setIsTrigger(trigger);
    return n;
}

TEST_F(FastBodies, AThinGateSeesEveryBallGoThrough) {
    for (const Shot& s : shots()) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        auto* gateLog = thinBox(local, "Gate", true).addComponent<ContactLog>();
        Node& ball = shootBall(local, s);
        auto* ballLog = ball.addComponent<ContactLog>();
        local.frames(s.steps());
        const std::vector<std::string> entered = {"TriggerEnter Ball", "TriggerExit Ball"};
        std::vector<std::string> gateSaw;
        // Stays are left out because their number depends on the shot: a slow ball ends a step or
        // two inside the gate, a fast one may have no step that ends there. Enter and exit must
        // come in each case, once and in this order.
        for (const std::string& l : gateLog->folded())
            if (l != "TriggerStay Ball") gateSaw.push_back(l);
        EXPECT_EQ(gateSaw, entered) << s.speed << " m/s, phase " << s.phase;
        EXPECT_EQ(ballLog->count("TriggerEnter Gate"), 1) << s.speed << " m/s, phase " << s.phase;
        // At 80 m/s and phase 0 this is -2 + 5 * 1.6 = 6.
        EXPECT_NEAR(ball.position().z, s.start() + s.speed * 0.02f * float(s.steps()), 1e-3f)
            << "the gate does not slow it: " << s.speed << " m/s, phase " << s.phase;
    }
}

TEST_F(FastBodies, AThinWallStopsEveryBall) {
    for (const Shot& s : shots()) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        auto* wallLog = thinBox(local, "Wall", false).addComponent<ContactLog>();
        Node& ball = shootBall(local, s);
        auto* ballLog = ball.addComponent<ContactLog>();
        local.frames(s.steps());
        // The wall's front face is at -0.05 and the ball's radius is 0.15, so its centre should
        // stop at -0.2; 0.02 is allowed for sinking in.
        EXPECT_LT(ball.position().z, -0.05f - 0.15f + 0.02f)
            << "stopped in front of the wall: " << s.speed << " m/s, phase " << s.phase;
        // Exactly one: stopping the ball early must not count as a hit of its own before the real
        // contact.
        EXPECT_EQ(ballLog->count("CollisionEnter Wall"), 1) << s.speed << " m/s, phase " << s.phase;
        EXPECT_EQ(wallLog->count("CollisionEnter Ball"), 1) << s.speed << " m/s, phase " << s.phase;
        // Only forward speed is limited; a ball that bounces back has a negative z and passes.
        EXPECT_LT(ball.getComponent<Rigidbody>()->velocity().z, 0.5f) << s.speed << " m/s, phase " << s.phase;
    }
}

TEST_F(FastBodies, AFastBodySlidesAlongAFloorAndStopsAtAGateBehindAWall) {
    // Sliding fast over a floor it rests on is no impact: the sweep lets it go.
    box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    Node& puck = h.root("Puck");
    puck.setPosition({0, 0.15f, 0});
    puck.addComponent<SphereCollider>()->setRadius(0.15f);
    auto* rb = puck.addComponent<Rigidbody>();
    // Lets the puck settle on the floor first, so that the contact already exists when the speed
    // is set.
    h.frames(10);
    rb->setVelocity({40, 0, 0});
    h.frames(10);
    // 10 steps at 40 m/s make 8 m; the bound leaves 1 m for friction.
    EXPECT_GT(puck.position().x, 7.0f) << "slid on";

    // A gate behind a wall is not reached.
    auto* gateLog = box("Gate", {0, 0.5f, 3.0f}, {4, 4, 0.1f}, true).addComponent<ContactLog>();
    box("Wall", {0, 0.5f, 2.0f}, {4, 4, 0.1f});
    puck.setPosition({0, 0.15f, 0});
    // Replaces the sideways speed too. At 1.2 m a step the puck would, if nothing stopped it, go
    // from 2.4 to 3.6 in its third step and so cross the gate at 3.
    rb->setVelocity({0, 0, 60});
    h.frames(10);
    EXPECT_LT(puck.position().z, 2.0f);
    // The wall at 2 comes first on the path, so the gate must hear nothing.
    EXPECT_EQ(gateLog->count("TriggerEnter Puck"), 0);
}

} // namespace
