/*
 * Checks how bodies move: gravity, forces, drag, frozen axes, kinematic pushing and the refusal of
 * bad numbers. A step first turns the gathered forces into velocity, then moves the body with the
 * new velocity, and the expected values below are worked out that way. Node and body are kept in
 * step both ways: the simulation moves the node, and a node placed by hand takes its body along.
 * Tests that run several cases mostly build a local engine per case, so that bodies, forces and
 * error counts do not mix.
 */
#include "PhysicsFixture.h"
#include "platform/math/Euler.h"

#include <cmath>

using namespace physics_test;

namespace {

// Adds its force in every physics step, the way the flight model does.
class Thruster : public Component {
    ENGINE_COMPONENT(Thruster)
public:
    glm::vec3 force{0.0f};
    bool relative = false;
    ForceMode mode = ForceMode::Force;
    // A force is spent by a single step, so a steady push has to be added anew each time. The node
    // must have a Rigidbody, as the pointer is not checked.
    void FixedUpdate() override {
        auto* rb = getComponent<Rigidbody>();
        if (relative)
            rb->addRelativeForce(force, mode);
        else
            rb->addForce(force, mode);
    }
};

class Hover : public PhysicsTest {};

TEST_F(Hover, UpForceEqualToWeightHoldsABodyStillForTenSeconds) {
    Node& drone = h.root("Drone");
    drone.setPosition({0, 5, 0});
    drone.addComponent<BoxCollider>();
    drone.addComponent<Rigidbody>();
    // The body keeps its default mass of 1 kg, so 9.81 N is exactly its weight.
    drone.addComponent<Thruster>()->force = {0, 9.81f, 0};
    h.frames(500);
    EXPECT_NEAR(drone.position().y, 5.0f, 1e-4f);
    // Looks at all three axes, so a sideways drift would fail as well.
    EXPECT_NEAR(glm::length(drone.position() - glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
}

TEST_F(Hover, WithoutTheUpForceABodyFallsHalfGTSquared) {
    Node& drone = ball("Drone", {0, 100, 0});
    h.frames(50); // one second
    const float t = 1.0f, dt = 0.02f, g = 9.81f;
    const float fallen = 100.0f - drone.position().y;
    // The integrator moves with the velocity after each step: ½·g·t² plus ½·g·t·dt.
    EXPECT_NEAR(fallen, 0.5f * g * t * t, 0.5f * g * t * dt + 1e-3f);
    // The exact sum over 50 steps: 0.5 · 9.81 · 1.02 ≈ 5.003 m, against 4.905 m for the smooth
    // curve.
    EXPECT_NEAR(fallen, 0.5f * g * t * (t + dt), 1e-3f);
    EXPECT_NEAR(body(drone).velocity().y, -g * t, 1e-3f);
}

TEST_F(Hover, DisabledGravityLeavesTheBodyWhereItIs) {
    Node& ship = ball("Ship", {0, 3, 0});
    body(ship).useGravity = false;
    h.frames(50);
    // Compared exactly, because a body with nothing acting on it must not creep even by rounding.
    EXPECT_EQ(ship.position(), glm::vec3(0, 3, 0));
}

class Forces : public PhysicsTest {};

TEST_F(Forces, EachModeChangesTheVelocityByItsOwnRule) {
    struct Case {
        ForceMode mode;
        // Works out at 0.1, 0.2, 5 and 10 m/s. Force and Impulse divide by the mass; Force and
        // Acceleration are spread over the step's time.
        float expectedSpeed; // of a 2 kg body after one 0.02 s step, pushed by 10 along x
    } cases[] = {
        {ForceMode::Force, 10.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& n = local.root("Body");
        auto* rb = n.addComponent<Rigidbody>();
        rb->mass = 2.0f;
        rb->useGravity = false;
        rb->addForce({10, 0, 0}, c.mode);
        local.frame();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
        // The second step adds no push. A force that was not cleared would double the speed here.
        local.frame();
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-5f) << "a force is used up by one step";
    }
}

TEST_F(Forces, RelativeForcePushesAlongTheBodysOwnAxesAfterATurn) {
    Node& drone = h.root("Drone");
    auto* rb = drone.addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->setRotation(math::fromEuler(0, 90, 0)); // forward now points along +x
    // Called before any step has run, so the push must already use the rotation set on the line
    // above.
    rb->addRelativeForce({0, 0, 10}, ForceMode::VelocityChange);
    h.frames(10);
    EXPECT_NEAR(rb->velocity().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
    // Ten steps are 0.2 s, and at 10 m/s that makes 2 m.
    EXPECT_NEAR(drone.position().x, 10.0f * 0.2f, 1e-3f);
    EXPECT_NEAR(drone.position().z, 0.0f, 1e-4f);
}

TEST_F(Forces, DragTakesItsShareOfTheVelocityEveryStep) {
    Node& n = h.root("Body");
    auto* rb = n.addComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = 5.0f;
    rb->setVelocity({10, 0, 0});
    h.frames(3);
    // Each step keeps 1 - 5 · 0.02 = 0.9 of the speed, so 10 becomes 9, 8.1 and 7.29.
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - 5.0f * 0.02f, 3.0f), 1e-4f);
    // Here the factor would be 1 - 100 · 0.02 = -1, so it has to be held at zero.
    rb->drag = 100.0f; // more than a step's worth: the body stops, it never turns round
    h.frame();
    EXPECT_EQ(rb->velocity().x, 0.0f);
}

TEST_F(Forces, SameInputsGiveTheSamePositions) {
    // Builds the whole scene in a new engine each time, so the two runs share no state and only
    // the inputs decide the outcome.
    auto run = [] {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& floor = local.root("Floor");
        floor.addComponent<BoxCollider>()->setSize({20, 1, 20});
        Node& n = local.root("Box");
        n.setPosition({0.3f, 3, 0.1f});
        n.setRotation(math::fromEuler(20, 30, 40));
        n.addComponent<BoxCollider>();
        auto* rb = n.addComponent<Rigidbody>();
        rb->addForce({30, 0, 10}, ForceMode::Impulse);
        local.frames(120);
        return std::make_pair(n.position(), n.rotation());
    };
    const auto a = run(), b = run();
    // Compared without a tolerance: the runs must agree to the last bit, not just closely.
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
}

class Constraints : public PhysicsTest {};

TEST_F(Constraints, FrozenAxesNeverMove) {
    using namespace RigidbodyConstraints;
    struct Case {
        // Flags joined with |, one for each held axis; FreezeRotation and FreezePosition stand for
        // all three of their kind.
        int constraints;
        glm::bvec3 positionFrozen;
        // True only when all three turning axes are held. The second case leaves y free, so its
        // rotation is not compared.
        bool rotationFrozen;
    } cases[] = {
        {FreezeRotation | FreezePositionX | FreezePositionZ, {true, false, true}, true},
        {FreezeRotationX | FreezeRotationZ | FreezePosition, {true, true, true}, false},
        {FreezeRotation | FreezePositionX | FreezePositionY, {true, true, false}, true},
        {FreezeRotation, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& slope = local.root("Slope"); // something to knock the body about
        slope.setRotation(math::fromEuler(0, 0, 30));
        slope.addComponent<BoxCollider>()->setSize({10, 1, 10});
        Node& n = local.root("Drone");
        n.setPosition({0.5f, 2, 0.2f});
        const glm::quat start = math::fromEuler(0, 45, 0);
        n.setRotation(start);
        n.addComponent<BoxCollider>();
        auto* rb = n.addComponent<Rigidbody>();
        rb->constraints = c.constraints;
        // Pushes and spins along every axis at once, so an axis that stays put does so because it
        // is held.
        rb->addForce({5, 5, 5}, ForceMode::VelocityChange);
        rb->addTorque({3, 3, 3}, ForceMode::VelocityChange);
        const glm::vec3 p0 = n.position();
        // Remembers whether an axis has ever left its start, so a body that happens to come back
        // still counts as moved.
        bool moved[3] = {false, false, false};
        for (int i = 0; i < 150; ++i) {
            local.frame();
            for (int k = 0; k < 3; ++k) {
                if (c.positionFrozen[k]) {
                    // Checked after every frame and exactly, so that neither a brief slip nor a
                    // slow drift goes unnoticed.
                    EXPECT_EQ(n.position()[k], p0[k]) << c.constraints << " axis " << k;
                }
                moved[k] = moved[k] || n.position()[k] != p0[k];
            }
            if (c.rotationFrozen) {
                EXPECT_EQ(n.rotation(), start) << c.constraints;
            }
        }
        for (int k = 0; k < 3; ++k) {
            // Guards against passing by freezing too much: the axes not named in the flags must
            // have moved.
            if (!c.positionFrozen[k]) {
                EXPECT_TRUE(moved[k]) << "free axis " << k << " should move";
            }
        }
    }
}

class NodeSync : public PhysicsTest {};

TEST_F(NodeSync, MovingTheNodeDirectlyMovesTheBody) {
    Node& floor = h.root("Floor");
    floor.addComponent<BoxCollider>()->setSize({10, 1, 10});
    // With radius 0.5 the ball starts right on the floor's top at y = 0.5, so it has next to no
    // speed when it is moved.
    Node& drone = ball("Drone", {0, 1, 0});
    h.frames(30);
    // A block instruction puts the drone somewhere else; the body continues from there.
    drone.setPosition({3, 20, 4});
    h.frame();
    EXPECT_NEAR(drone.position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(drone.position().z, 4.0f, 1e-5f);
    // One step of falling from rest is 9.81 · 0.02² ≈ 0.004 m, so the body is just under 20 and
    // gravity is acting on it again.
    EXPECT_GT(drone.position().y, 19.9f);
    EXPECT_LT(drone.position().y, 20.0f);
}

TEST_F(NodeSync, AKinematicBodyFollowsItsNodeAndPushesDynamicOnes) {
    Node& pusher = h.root("Pusher");
    pusher.addComponent<BoxCollider>();
    pusher.addComponent<Rigidbody>()->isKinematic = true;
    // The box reaches to 0.5 and the ball starts at 0.7, which leaves a gap of 0.2 m, or four
    // steps of the pusher.
    Node& crate = ball("Crate", {1.2f, 0, 0});
    body(crate).useGravity = false;
    for (int i = 0; i < 30; ++i) {
        // Moves 0.05 m a frame and ends at 30 · 0.05 = 1.5.
        pusher.setPosition({0.05f * float(i + 1), 0, 0});
        h.frame();
    }
    EXPECT_NEAR(pusher.position().x, 1.5f, 1e-6f) << "nothing pushes a kinematic body back";
    // Touching centres are 1 m apart; 0.9 allows for a little overlap while pushing.
    EXPECT_GT(crate.position().x, 1.5f + 0.9f) << "the crate was pushed ahead of it";
}

TEST_F(NodeSync, AKinematicBodyTeleportedBesideAnotherPushesItWithNoSpeedOfTheJump) {
    // A pose from the network lands a metre from where the body stood, right beside a crate.
    struct Case {
        const char* how;
        void (*put)(Rigidbody&, glm::vec3);
        // Whether the jump counts as motion. movePosition covers the metre within one step, at 50
        // m/s, and hits the crate with that speed; setPosition only puts the body there.
        bool rams;
    } cases[] = {
        {"moved", [](Rigidbody& rb, glm::vec3 p) { rb.movePosition(p); }, true},
        {"teleported", [](Rigidbody& rb, glm::vec3 p) { rb.setPosition(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Node& pusher = h.root("Pusher");
        pusher.addComponent<BoxCollider>();
        Rigidbody& rb = *pusher.addComponent<Rigidbody>();
        rb.isKinematic = true;
        // After the jump the box reaches to 1.5 and the ball begins at 1.45, so they overlap by
        // 0.05 m. Even the teleported body pushes the crate out, but gently.
        Node& crate = ball("Crate", {1.95f, 0, 0});
        body(crate).useGravity = false;
        h.frames(2);
        c.put(rb, {1.0f, 0, 0});
        h.frames(3);
        const float speed = glm::length(body(crate).velocity());
        if (c.rams)
            EXPECT_GT(speed, 10.0f) << "a metre in one step is a push of tens of metres a second";
        else
            EXPECT_LT(speed, 5.0f);
        EXPECT_NEAR(pusher.position().x, 1.0f, 1e-6f);
        // Both cases share the fixture's engine, so the bodies must be gone before the next pair
        // is set up in the same place.
        destroyImmediate(&pusher);
        destroyImmediate(&crate);
    }
}

TEST_F(NodeSync, RemovingTheBodyLeavesItsCollidersStatic) {
    Node& n = ball("Propeller", {0, 5, 0});
    h.frames(5);
    // The ball is falling at this point, so a node that still moved afterwards would show that the
    // body was not fully removed.
    destroyImmediate(n.getComponent<Rigidbody>());
    const glm::vec3 p = n.position();
    h.frames(20);
    EXPECT_EQ(n.position(), p);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(Ray{{0, 20, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.node, &n);
    // The collider is still found by rays, but no longer belongs to a body.
    EXPECT_EQ(hit.rigidbody, nullptr);
}

class BadInput : public PhysicsTest {};

TEST_F(BadInput, NonFiniteValuesAreRefusedAndNothingGoesNonFinite) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        void (*apply)(Rigidbody&, float);
        // Passed to apply, since lambdas without captures cannot hold it themselves.
        float value;
    } cases[] = {
        {"force",
         [](Rigidbody& rb, float v) {
             rb.addForce({v, 0, 0});
         },
         nan},
        {"impulse",
         [](Rigidbody& rb, float v) {
             rb.addForce({0, v, 0}, ForceMode::Impulse);
         },
         inf},
        {"relative force",
         [](Rigidbody& rb, float v) {
             rb.addRelativeForce({0, 0, v});
         },
         -inf},
        {"torque",
         [](Rigidbody& rb, float v) {
             rb.addTorque({v, 0, 0});
         },
         nan},
        {"velocity",
         [](Rigidbody& rb, float v) {
             rb.setVelocity({v, 0, 0});
         },
         nan},
        {"angular velocity",
         [](Rigidbody& rb, float v) {
             rb.setAngularVelocity({0, v, 0});
         },
         inf},
        {"position",
         [](Rigidbody& rb, float v) {
             rb.setPosition({v, 0, 0});
         },
         nan},
        {"huge force",
         [](Rigidbody& rb, float v) {
             rb.addForce({v, v, v}, ForceMode::VelocityChange);
         },
         3e38f},
    };
    for (const Case& c : cases) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& n = local.root("Drone");
        n.addComponent<SphereCollider>();
        auto* rb = n.addComponent<Rigidbody>();
        // Runs a good step first, so the bad value meets a body that is already being simulated.
        local.frame();
        c.apply(*rb, c.value);
        c.apply(*rb, c.value); // the huge push overflows only when added twice
        // Several steps give a bad value time to spread from force to velocity to position.
        local.frames(5);
        EXPECT_TRUE(allFinite(n.position())) << c.what;
        EXPECT_TRUE(allFinite(rb->velocity())) << c.what;
        EXPECT_TRUE(allFinite(rb->angularVelocity())) << c.what;
        // Dropping the value silently is not enough. The count belongs to this case's engine, so
        // an earlier case cannot satisfy it.
        EXPECT_GE(local.errorCount(), 1) << c.what << " should be reported";
    }
}

TEST_F(BadInput, ZeroOrNegativeMassIsClampedWithALogLine) {
    for (float mass : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        engine::testing::Harness local{engine::testing::HarnessOptions{0.02}};
        Node& n = local.root("Drone");
        n.addComponent<SphereCollider>();
        auto* rb = n.addComponent<Rigidbody>();
        // mass is a plain field that accepts anything, so the clamp shows in effectiveMass(), not
        // here.
        rb->mass = mass;
        // A force is divided by the mass, so an unclamped zero would make the velocity infinite
        // and NaN would spread to the position.
        rb->addForce({1, 0, 0});
        local.frames(3);
        EXPECT_GT(rb->effectiveMass(), 0.0f);
        EXPECT_TRUE(allFinite(n.position())) << mass;
        EXPECT_GE(local.errorCount(), 1) << mass;
    }
}

} // namespace
