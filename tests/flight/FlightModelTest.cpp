/*
 * Drives DroneMovement in two ways: through the harness, where pressed keys and elapsed time pass
 * through whole frames and physics steps, and by calling single methods right after writing the
 * fields they read. The direct calls skip the engine loop, so where a method scales by time the
 * test first sets the clock's deltaTime itself. SettingControllerToInputSettings turns commands
 * into eased or clamped axis values, and MovementUpDown, Rotation and ClampingSpeedValues act on
 * those values and on the command flags. The closing test builds a new harness per case, because
 * it counts log lines and errors from zero.
 */
#include "FlightFixture.h"
#include "multiplayer/CheckMultiplayer.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <limits>
#include <optional>

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

namespace {
// One physics step at 50 steps a second. Tests that call the model's methods outside a frame write
// it into the engine's clock, and their expected values are worked out with the same number.
constexpr float kDt = 0.02f;
}

// The lift has to equal the weight to float precision: any remainder would build up over the five
// seconds and break the one-millimetre limit on drift.
TEST_F(FlightFixture, NoCommandHoversWithExactlyMassTimesGravity) {
    Node& drone = spawnDrone();
    h.frames(120);
    EXPECT_FLOAT_EQ(flight(drone).upForce, kDroneMass * 9.81f);
    const float y = drone.position().y;
    h.seconds(5);
    EXPECT_NEAR(drone.position().y, y, 1e-3);
    EXPECT_LT(speed(drone), 1e-3);
}

// Neighbouring constants differ by 0.00001 in 9.81, about one part in a million. EXPECT_FLOAT_EQ
// accepts four units in the last place, at most about half a part in a million, so it still tells
// the cases apart. The product is formed in double and cast once, which keeps those digits.
TEST_F(FlightFixture, HoverConstantsFollowTheHeldCommands) {
    struct Case {
        const char* held;
        double perMass;
    } cases[] = {
        {"", 9.81},      {"J", 9.81},      {"L", 9.81},      {"W", 9.81001},   {"S", 9.81001},
        {"WJ", 9.81005}, {"A", 9.81002},   {"D", 9.81002},   {"AL", 9.81002},  {"WA", 9.81002},
        {"SD", 9.81002}, {"WAJ", 9.81003}, {"SDL", 9.81003}, {"WSA", 9.81001}, {"WSDJ", 9.81003},
    };
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        const std::string held = c.held;
        const auto has = [&](char k) { return held.find(k) != std::string::npos; };
        m.W = has('W'), m.S = has('S'), m.A = has('A'), m.D = has('D');
        m.J = has('J'), m.L = has('L'), m.I = false, m.K = false;
        // An impossible hover value, so that a combination MovementUpDown leaves unhandled fails
        // here instead of passing on the force of the case before.
        m.upForce = -1;
        m.MovementUpDown();
        EXPECT_FLOAT_EQ(m.upForce, static_cast<float>(kDroneMass * c.perMass));
    }
}

// Hovering scales with the mass, but the two extremes are plain forces: 450 up and 200 down for a
// mass of 1, of 10 and of the drone's own. The descent axis runs to -1, so a full K command is
// Vertical_K = -1 and not 1.
TEST_F(FlightFixture, FullClimbAndFullDescentDoNotDependOnTheMass) {
    const float masses[] = {1.0f, 10.0f, kDroneMass};
    for (float mass : masses) {
        SCOPED_TRACE(mass);
        Node& drone = spawnDrone();
        body(drone).mass = mass;
        DroneMovement& m = flight(drone);
        m.I = true;
        m.Vertical_I = 1.0f;
        m.MovementUpDown();
        EXPECT_FLOAT_EQ(m.upForce, 450.0f);
        m.I = false;
        m.K = true;
        m.Vertical_K = -1.0f;
        m.MovementUpDown();
        EXPECT_FLOAT_EQ(m.upForce, -200.0f);
    }
}

TEST_F(FlightFixture, SpeedLevelsOffAtTheCaps) {
    // Without the caps the forces would settle at about 10.0 forward, 11.7 forward and sideways
    // and 6.0 sideways; the blended cap lets the stronger pair sit a little above its limit.
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        float expected;
        float tolerance;
    } cases[] = {
        {"forward", {KeyCode::W}, 10.0f, 0.3f},
        {"forward and sideways", {KeyCode::W, KeyCode::D}, 10.0f, 0.6f},
        {"sideways", {KeyCode::A}, 5.0f, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& drone = spawnDrone({0, 100, 0});
        for (KeyCode k : c.keys)
            h.keyDown(k);
        h.seconds(8);
        // A second reading two seconds later has to agree with this one. That tells a settled
        // speed from one that merely passes through the expected range while still rising.
        const float settled = speed(drone);
        h.seconds(2);
        EXPECT_NEAR(speed(drone), c.expected, c.tolerance);
        EXPECT_NEAR(speed(drone), settled, 0.05f); // and it stays there
        EXPECT_NEAR(body(drone).velocity().y, 0.0f, 0.05f);
        for (KeyCode k : c.keys)
            h.keyUp(k);
        // Keys reach every drone that reads them, so the finished drone is removed before the next
        // case presses its own keys and spawns at the same point.
        h.engine().destroyImmediate(&drone);
        h.frame();
    }
}

TEST_F(FlightFixture, ReleasingTheKeysBrakesToRest) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::W);
    h.seconds(5);
    EXPECT_NEAR(speed(drone), 10.0f, 0.3f);
    h.keyUp(KeyCode::W);
    // Drag alone would still leave about 1.4 m/s after a second, 0.2 after two.
    h.seconds(1);
    // This limit and the 0.05 below lie well under what drag alone would leave (1.4 and 0.2), so
    // meeting them takes active braking.
    EXPECT_LT(speed(drone), 0.5f);
    h.seconds(1);
    EXPECT_LT(speed(drone), 0.05f);
    h.seconds(4);
    EXPECT_LT(speed(drone), 1e-3f);
}

// The test runs its own smoothDamp beside the model's and compares the two after every step. Both
// carry a rate from step to step, so a model that reset or shared that state would drift away from
// the reference within a few steps.
TEST_F(FlightFixture, WithNoCommandEachStepSmoothDampsTheVelocityToRest) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    h.engine().time().deltaTime = kDt;
    body(drone).setVelocity({3, -1, 8});
    // The model's rate must start at zero like the local one; a rate left from earlier steps would
    // make the two curves differ from the first step.
    m.velocityToSmoothDampToZero = glm::vec3(0.0f);
    glm::vec3 v = body(drone).velocity(), rate{0.0f};
    for (int step = 0; step < 10; ++step) {
        v = math::smoothDamp(v, glm::vec3(0.0f), rate, 0.95f, math::kInfinity, kDt);
        m.ClampingSpeedValues();
        EXPECT_LT(glm::distance(body(drone).velocity(), v), 1e-4f) << step;
    }
    // The start speed is the length of (3, -1, 8), about 8.6. Ten steps cover 0.2 s, in which the
    // curve drops to about 8.0, so the limit fails if nothing was damped at all.
    EXPECT_LT(glm::length(body(drone).velocity()), 8.1f);
}

TEST_F(FlightFixture, FullClimbSettlesAboveTwoAndAHalfMetresASecond) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::I);
    h.seconds(3);
    const float settled = body(drone).velocity().y;
    h.seconds(1);
    EXPECT_GE(body(drone).velocity().y, 2.5f);
    EXPECT_NEAR(body(drone).velocity().y, settled, 0.02f);
    // The key is eased rather than switched, so the force reaches forceUpHover once Vertical_I has
    // come up to 1, long before these four seconds are over.
    EXPECT_FLOAT_EQ(flight(drone).upForce, flight(drone).forceUpHover);
}

// Above the cap of 10, a step removes 5 * 0.02 = 10% of the excess. From 30 the speed goes 28,
// 26.2, 24.58, 23.12, 21.81, which is why it is still above 20 after five steps. Each expectation
// starts from the speed just measured, so rounding does not add up.
TEST_F(FlightFixture, AnOverspeedDroneLosesFivePerStepOfItsExcess) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.W = true;
    body(drone).setVelocity({0, 0, 30});
    h.engine().time().deltaTime = kDt;
    for (int step = 0; step < 5; ++step) {
        const float before = speed(drone);
        m.ClampingSpeedValues();
        const float excess = before - 10.0f;
        EXPECT_NEAR(speed(drone), 10.0f + excess * (1.0f - 5.0f * kDt), 1e-3);
    }
    EXPECT_GT(speed(drone), 20.0f); // not cut at once
}

// A step closes 10 * 0.02 = 0.2 of the distance to the target, so n steps of holding reach 1 -
// 0.8^n: 0.2 after one, 0.672 after five, 0.893 after ten. Releasing multiplies by 0.8 a step, so
// five steps bring 0.672 down to 0.220.
TEST_F(FlightFixture, ButtonsEaseInAndOutAtTenPerSecond) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    h.engine().time().deltaTime = kDt;
    const int steps[] = {1, 5, 10};
    for (int n : steps) {
        SCOPED_TRACE(n);
        m.Vertical_W = 0.0f;
        m.W = true;
        for (int i = 0; i < n; ++i)
            m.SettingControllerToInputSettings();
        const float eased = 1.0f - std::pow(1.0f - 10.0f * kDt, static_cast<float>(n));
        EXPECT_NEAR(m.Vertical_W, eased, 1e-5);
        m.W = false;
        for (int i = 0; i < n; ++i)
            m.SettingControllerToInputSettings();
        EXPECT_NEAR(m.Vertical_W, eased * std::pow(1.0f - 10.0f * kDt, static_cast<float>(n)), 1e-5);
    }
    // About two thirds after 0.1 s.
    m.Vertical_W = 0.0f;
    m.W = true;
    for (int i = 0; i < 5; ++i)
        m.SettingControllerToInputSettings();
    EXPECT_NEAR(m.Vertical_W, 0.67f, 0.005f);
}

// S eases towards -1 and W towards 1 at the same rate, so their sum stays at zero. Height is left
// out of the speed check, as it has nothing to do with the two keys.
TEST_F(FlightFixture, WAndSTogetherCancelOnceEased) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::W);
    h.keyDown(KeyCode::S);
    h.seconds(3);
    EXPECT_NEAR(flight(drone).Vertical_W, 1.0f, 1e-3);
    EXPECT_NEAR(flight(drone).Vertical_S, -1.0f, 1e-3);
    EXPECT_LT(glm::length(glm::vec2(body(drone).velocity().x, body(drone).velocity().z)), 0.05f);
}

TEST_F(FlightFixture, CustomFeedDrivesWithoutDevices) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.customFeed = true;
    m.customFeed_rotateLeft = 1.0f;
    h.engine().time().deltaTime = kDt;
    const float before = m.wantedYRotation;
    m.SettingControllerToInputSettings();
    EXPECT_TRUE(m.J);
    // Feed values arrive without easing: an eased axis would stand at -0.2 after this one call.
    EXPECT_FLOAT_EQ(m.Horizontal_J, -1.0f);
    m.Rotation();
    EXPECT_FLOAT_EQ(m.wantedYRotation, before - m.rotationAmount); // left by rotationAmount per step

    // The turn is taken back before the descent is fed, because the feed fields keep their values
    // until they are written again.
    m.customFeed_rotateLeft = 0.0f;
    m.customFeed_downward = 1.0f;
    m.SettingControllerToInputSettings();
    m.MovementUpDown();
    EXPECT_FLOAT_EQ(m.upForce, -200.0f);

    // Keys are not read while the feed is on.
    h.keyDown(KeyCode::W);
    h.frame();
    EXPECT_FALSE(m.W);
}

TEST_F(FlightFixture, YawIsNeverWrapped) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::L);
    h.seconds(12); // 2.5 degrees a step, 50 steps a second
    DroneMovement& m = flight(drone);
    // 12 s * 50 steps * 2.5 degrees is 1500, and the margin of 100 covers the easing at the start.
    // A heading kept within one turn could never pass 360.
    EXPECT_GT(m.wantedYRotation, 1400.0f);
    h.keyUp(KeyCode::L);
    h.seconds(3);
    EXPECT_NEAR(m.currentYRotation, m.wantedYRotation, 0.01f);
    // The node's angle does stay within one turn, so both sides are normalised: a heading of 1500
    // compares as 60.
    EXPECT_NEAR(math::normalizeAngle(drone.eulerAngles().y), math::normalizeAngle(m.wantedYRotation), 0.05f);
}

TEST_F(FlightFixture, ARemoteDroneAddsNoForce) {
    Node& drone = spawnDrone();
    // Added before the frame in which the model looks for it. Its presence makes the drone count
    // as online, and viewIsMine = false makes it somebody else's to steer.
    drone.addComponent<CheckMultiplayer>()->viewIsMine = false;
    h.frame();
    DroneMovement& m = flight(drone);
    EXPECT_TRUE(m.isOnline);
    EXPECT_FALSE(m.viewIsMine);
    h.keyDown(KeyCode::W);
    h.seconds(1);
    EXPECT_FLOAT_EQ(m.upForce, 0.0f);
    // Free fall would give 9.8 m/s after a second, but drag holds it back. The braking figures
    // above (10 to 1.4 in a second) mean a decay of about 2 per second, which leaves about 4.3 m/s
    // here.
    EXPECT_LT(body(drone).velocity().y, -3.5f); // falls under gravity alone
    EXPECT_NEAR(body(drone).velocity().z, 0.0f, 1e-4);
}

// Tilt is shown on the child droneObject alone, while the node that carries the physics body keeps
// x and z at zero. Euler angles read back between 0 and 360, so a roll of -20 appears as 340.
TEST_F(FlightFixture, TheModelTiltsTheBodyStaysLevel) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::W);
    h.keyDown(KeyCode::D);
    h.seconds(1);
    DroneMovement& m = flight(drone);
    EXPECT_NEAR(m.tiltAmountForward, 20.0f, 0.5f);
    EXPECT_NEAR(m.tiltAmountSideways, -20.0f, 0.5f);
    const glm::vec3 bodyEuler = drone.eulerAngles();
    EXPECT_NEAR(bodyEuler.x, 0.0f, 1e-3);
    EXPECT_NEAR(bodyEuler.z, 0.0f, 1e-3);
    const glm::vec3 modelEuler = m.droneObject->localEulerAngles();
    EXPECT_NEAR(modelEuler.x, 20.0f, 0.5f);          // nose down
    EXPECT_NEAR(modelEuler.z, 360.0f - 20.0f, 0.5f); // rolled by −20
}

TEST_F(FlightFixture, ADisabledFlightModelLetsTheDroneFall) {
    Node& drone = spawnDrone();
    // The model gets to run and hold the drone up first, so the fall afterwards shows that
    // switching it off stops the lift.
    h.frames(10);
    flight(drone).setEnabled(false);
    h.seconds(1);
    EXPECT_LT(body(drone).velocity().y, -3.5f);
}

TEST_F(FlightFixture, ADronePlacedFacingEastFliesEastAndKeepsItsHeading) {
    const float yaws[] = {90.0f, 200.0f};
    for (float yaw : yaws) {
        SCOPED_TRACE(yaw);
        Node& drone = h.engine().instantiate(*h.engine().resources().loadTemplate("Drones/Drone"),
                                             glm::vec3(0, 50, 0), math::fromEuler(0, yaw, 0));
        DroneMovement& m = flight(drone);
        // Read before any frame has run: the model must take its heading from the placed rotation
        // at once. If it began at 0, it would swing the drone back to face north.
        EXPECT_FLOAT_EQ(m.currentYRotation, yaw);
        EXPECT_FLOAT_EQ(m.wantedYRotation, yaw);
        m.customFeed = true;
        m.customFeed_forward = 1.0f;
        h.seconds(3);
        const glm::vec3 heading = math::fromEuler(0, yaw, 0) * glm::vec3(0, 0, 1);
        // The heading is a unit vector, so the dot product is the speed along it and the length of
        // the cross product is the speed in every other direction. At yaw 90 the heading is +x.
        EXPECT_GT(glm::dot(body(drone).velocity(), heading), 9.0f);
        EXPECT_NEAR(glm::length(glm::cross(body(drone).velocity(), heading)), 0.0f, 0.01f);
        EXPECT_NEAR(math::normalizeAngle(drone.eulerAngles().y), yaw, 0.01f);
        h.engine().destroyImmediate(&drone);
    }
}

TEST_F(FlightFixture, CommandsAreClampedToOne) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.customFeed = true;
    m.customFeed_forward = 40.0f;
    m.customFeed_rotateRight = 9.0f;
    h.engine().time().deltaTime = kDt;
    m.SettingControllerToInputSettings();
    EXPECT_FLOAT_EQ(m.Vertical_W, 1.0f);
    EXPECT_FLOAT_EQ(m.Horizontal_L, 1.0f);
    const float before = m.wantedYRotation;
    m.Rotation();
    EXPECT_FLOAT_EQ(m.wantedYRotation, before + m.rotationAmount);
    // The turn ends before the long run, so that the settled speed is that of straight flight.
    m.customFeed_rotateRight = 0.0f;
    h.seconds(8);
    EXPECT_NEAR(speed(drone), 10.0f, 0.3f);

    // A stick reading past its end counts as pushed fully.
    m.customFeed = false;
    m.customFeed_forward = 0.0f;
    m.joystick_turned_on = true;
    // Answers for the one axis and returns nullopt for the rest, so the other axes keep their
    // usual sources.
    h.input().addAxisProvider([](std::string_view name) -> std::optional<float> {
        if (name == "Vertical") return 3.0f;
        return std::nullopt;
    });
    h.frame();
    m.SettingControllerToInputSettings();
    EXPECT_FLOAT_EQ(m.Vertical_W, 1.0f);
}

// A bad number in one field must be skipped before it gets into state that outlives the step, such
// as heading, velocity or position, since NaN there would never wear off. Each case flies
// normally, breaks one field through its member pointer, then restores it and checks that flight
// resumes.
TEST(FlightGuards, ANonFiniteValueIsIgnoredWithOneLogLineAndFlightRecovers) {
    registerAll();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float DroneMovementScript::*field;
        float bad;
        float good;
        const char* logged;
    } cases[] = {
        {"feed forward", &DroneMovementScript::customFeed_forward, nan, 1.0f,
         "a command that is not a finite number"},
        {"feed climb", &DroneMovementScript::customFeed_upward, inf, 1.0f,
         "a command that is not a finite number"},
        {"feed turn", &DroneMovementScript::customFeed_rotateLeft, -inf, 1.0f,
         "a command that is not a finite number"},
        {"forward force", &DroneMovementScript::movementForwardSpeed, nan, 500.0f, "movementForwardSpeed"},
        {"braking time", &DroneMovementScript::slowDownTime, inf, 0.95f, "slowDownTime"},
        {"turn rate", &DroneMovementScript::rotationAmount, nan, 2.5f, "rotationAmount"},
        {"speed cap", &DroneMovementScript::maxForwardSpeed, -inf, 10.0f, "maxForwardSpeed"},
        {"climb force", &DroneMovementScript::forceUpHover, nan, 450.0f, "forceUpHover"},
        {"tilt", &DroneMovementScript::wantedForwardTilt, inf, 20.0f, "wantedForwardTilt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::Harness fresh;
        Node& drone = fresh.engine().instantiate(*fresh.engine().resources().loadTemplate("Drones/Drone"));
        drone.setPosition({0, 50, 0});
        DroneMovement& m = *drone.getComponent<DroneMovement>();
        Rigidbody& rb = *drone.getComponent<Rigidbody>();
        // Forward, turn and climb are all fed at once, so that whichever field is broken is one
        // the model is using.
        m.customFeed = true;
        m.customFeed_forward = 1.0f;
        m.customFeed_rotateLeft = 0.5f;
        m.customFeed_upward = 0.2f;
        fresh.seconds(1);
        m.*c.field = c.bad;
        fresh.seconds(2);
        const auto finite = [](glm::vec3 v) {
            return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
        };
        EXPECT_TRUE(std::isfinite(m.currentYRotation));
        EXPECT_TRUE(std::isfinite(m.wantedYRotation));
        EXPECT_TRUE(std::isfinite(m.upForce));
        EXPECT_TRUE(std::isfinite(m.tiltAmountForward));
        EXPECT_TRUE(finite(rb.velocity()));
        EXPECT_TRUE(finite(drone.position()));
        EXPECT_TRUE(finite(drone.eulerAngles()));
        // The skipped value is reported as an ordinary log line, not as an error.
        EXPECT_EQ(fresh.errorCount(), 0);
        int lines = 0;
        for (const LogLine& l : fresh.logLines())
            if (l.text.find(c.logged) != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1); // not one a step

        m.*c.field = c.good;
        const float yaw = m.wantedYRotation;
        // Stopped first, so that the speed measured below must come from forces added after the
        // repair. Two seconds at half turn command give 100 * 2.5 * 0.5 = 125 degrees, well past
        // the 50 asked for.
        rb.setVelocity(glm::vec3(0.0f));
        fresh.seconds(2);
        EXPECT_GT(glm::length(glm::vec2(rb.velocity().x, rb.velocity().z)), 5.0f); // flying again
        EXPECT_LT(m.wantedYRotation, yaw - 50.0f);                                 // and turning left
    }
}
