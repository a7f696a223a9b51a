#include "FlightFixture.h"
#include "multiplayer/CheckMultiplayer.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"

#include <cmath>

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

namespace {
constexpr float kDt = 0.02f;
}

TEST_F(FlightFixture, NoCommandHoversWithExactlyMassTimesGravity) {
    Node& drone = spawnDrone();
    h.frames(120);
    EXPECT_FLOAT_EQ(flight(drone).upForce, kDroneMass * 9.81f);
    const float y = drone.position().y;
    h.seconds(5);
    EXPECT_NEAR(drone.position().y, y, 1e-3);
    EXPECT_LT(speed(drone), 1e-3);
}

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
        m.upForce = -1;
        m.MovementUpDown();
        EXPECT_FLOAT_EQ(m.upForce, static_cast<float>(kDroneMass * c.perMass));
    }
}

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
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        float expected;
    } cases[] = {
        {"forward", {KeyCode::W}, 10.0f},
        {"forward and sideways", {KeyCode::W, KeyCode::D}, 10.0f},
        {"sideways", {KeyCode::A}, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& drone = spawnDrone({0, 100, 0});
        for (KeyCode k : c.keys)
            h.keyDown(k);
        h.seconds(8);
        const float settled = speed(drone);
        h.seconds(2);
        EXPECT_NEAR(speed(drone), c.expected, 0.4f);
        EXPECT_NEAR(speed(drone), settled, 0.05f); // and it stays there
        EXPECT_NEAR(body(drone).velocity().y, 0.0f, 0.05f);
        for (KeyCode k : c.keys)
            h.keyUp(k);
        h.engine().destroyImmediate(&drone);
        h.frame();
    }
}

TEST_F(FlightFixture, ReleasingTheKeysBrakesToRest) {
    Node& drone = spawnDrone();
    h.keyDown(KeyCode::W);
    h.seconds(5);
    EXPECT_GT(speed(drone), 9.0f);
    h.keyUp(KeyCode::W);
    h.seconds(6);
    EXPECT_LT(speed(drone), 0.05f);
}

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
    EXPECT_FLOAT_EQ(m.Horizontal_J, -1.0f);
    m.Rotation();
    EXPECT_FLOAT_EQ(m.wantedYRotation, before - m.rotationAmount); // left by rotationAmount per step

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
    EXPECT_GT(m.wantedYRotation, 1400.0f);
    h.keyUp(KeyCode::L);
    h.seconds(3);
    EXPECT_NEAR(m.currentYRotation, m.wantedYRotation, 0.01f);
    EXPECT_NEAR(math::normalizeAngle(drone.eulerAngles().y), math::normalizeAngle(m.wantedYRotation), 0.05f);
}

TEST_F(FlightFixture, ARemoteDroneAddsNoForce) {
    Node& drone = spawnDrone();
    drone.addComponent<CheckMultiplayer>()->viewIsMine = false;
    h.frame();
    DroneMovement& m = flight(drone);
    EXPECT_TRUE(m.isOnline);
    EXPECT_FALSE(m.viewIsMine);
    h.keyDown(KeyCode::W);
    h.seconds(1);
    EXPECT_FLOAT_EQ(m.upForce, 0.0f);
    EXPECT_LT(body(drone).velocity().y, -5.0f); // falls under gravity alone
    EXPECT_NEAR(body(drone).velocity().z, 0.0f, 1e-4);
}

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
    h.frames(10);
    flight(drone).setEnabled(false);
    h.seconds(1);
    EXPECT_LT(body(drone).velocity().y, -5.0f);
}
