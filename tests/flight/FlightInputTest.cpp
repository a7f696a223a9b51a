/*
 * Checks how touches, sticks and gamepad buttons become a drone's eight movement flags and their
 * magnitudes. The tests inject input, run frames so that the drone takes it in, and mostly call
 * SettingControllerToInputSettings() by hand before comparing the results. The flags are compared
 * as a string of letters. The last test covers a drone that must take no input at all.
 */
#include "FlightFixture.h"
#include "platform/input/InputSystem.h"

using namespace engine;
using namespace avicle;
using avicle::testing::FlightFixture;

namespace {
// The letters come in the fixed order W S A D I K J L, whatever the order of the inputs, so
// forward with climb reads "WI". No flags give an empty string.
std::string flags(const DroneMovementScript& m) {
    std::string s;
    for (auto [on, c] : {std::pair{m.W, 'W'},
                         {m.S, 'S'},
                         {m.A, 'A'},
                         {m.D, 'D'},
                         {m.I, 'I'},
                         {m.K, 'K'},
                         {m.J, 'J'},
                         {m.L, 'L'}})
        if (on) s += c;
    return s;
}
} // namespace

TEST_F(FlightFixture, TouchAreasAndTheirEdges) {
    // On this screen one percent is 10 pixels across and 5 pixels up or down.
    h.input().screen().width = 1000;
    h.input().screen().height = 500;
    struct Case {
        const char* what;
        glm::vec2 percent; // from the top left
        const char* flags;
    } cases[] = {
        {"forward pad", {15, 60}, "W"},
        {"left edge of the forward pad", {10, 60}, "W"},
        {"top edge of the forward pad", {15, 55}, "W"},
        {"right edge of the forward pad is outside", {24, 60}, ""},
        {"backward pad", {15, 90}, "S"},
        {"left pad at the screen edge", {0, 70}, "A"},
        {"right pad", {25, 70}, "D"},
        {"climb pad", {80, 60}, "I"},
        {"descend pad", {80, 99.9f}, "K"},
        {"bottom edge of the descend pad is outside", {80, 100}, ""},
        {"rotate left", {70, 70}, "J"},
        {"rotate right", {99, 70}, "L"},
        {"nowhere", {50, 20}, ""},
    };
    // An area includes its left and top edges but not its right and bottom ones. The forward area
    // spans 10 to 24 % across, so a touch at 10 counts and one at 24 does not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& drone = spawnDrone();
        DroneMovement& m = flight(drone);
        m.mobile_turned_on = true;
        // Percentages count from the top left and pixels from the bottom left, so y is flipped:
        // {15, 60} becomes x = 150, y = 500 − 300 = 200.
        const glm::vec2 pixels{c.percent.x * 10.0f, 500.0f - c.percent.y * 5.0f};
        h.input().injectTouch(1, TouchPhase::Began, pixels);
        h.frame();
        m.SettingControllerToInputSettings();
        EXPECT_EQ(flags(m), c.flags);
        EXPECT_NEAR(m.myTouchPosition[0].x, c.percent.x, 1e-3);
        EXPECT_NEAR(m.myTouchPosition[0].y, c.percent.y, 1e-3);
        // With one finger down, the second slot must stay at zero.
        EXPECT_EQ(m.myTouchPosition[1], glm::vec2(0, 0));
        h.input().injectTouch(1, TouchPhase::Ended, pixels);
        // Lets the lifted finger disappear before the next case uses the same touch id again.
        h.frames(2);
        h.engine().destroyImmediate(&drone);
    }
}

TEST_F(FlightFixture, OnlyTheFirstTwoTouchesCount) {
    h.input().screen().width = 100;
    h.input().screen().height = 100;
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.mobile_turned_on = true;
    // Here a pixel is one percent, counted from below: y = 40 is 60 % down and y = 10 is 90 %
    // down. If the third finger counted, the result would be "WSI".
    h.input().injectTouch(1, TouchPhase::Began, {15, 40}); // forward pad
    h.input().injectTouch(2, TouchPhase::Began, {80, 40}); // climb pad
    h.input().injectTouch(3, TouchPhase::Began, {15, 10}); // backward pad, third finger
    h.frame();
    m.SettingControllerToInputSettings();
    EXPECT_EQ(flags(m), "WI");
}

TEST_F(FlightFixture, StickTableWithTheRightSticksNegations) {
    struct Case {
        const char* what;
        const char* axis;
        float value;
        bool analogUpDown;
        const char* flags;
        float DroneMovementScript::*magnitude;
        float expected;
    } cases[] = {
        {"left vertical forward", "Vertical", 0.5f, false, "W", &DroneMovementScript::Vertical_W, 0.5f},
        {"left vertical backward", "Vertical", -0.5f, false, "S", &DroneMovementScript::Vertical_S, -0.5f},
        {"left horizontal right", "Horizontal", 0.8f, false, "D", &DroneMovementScript::Horizontal_D, 0.8f},
        {"left horizontal left", "Horizontal", -0.8f, false, "A", &DroneMovementScript::Horizontal_A, -0.8f},
        {"right horizontal turns right", "Horizontal_Right", 0.6f, false, "L",
         &DroneMovementScript::Horizontal_L, 0.6f},
        {"right horizontal turns left", "Horizontal_Right", -0.6f, false, "J",
         &DroneMovementScript::Horizontal_J, -0.6f},
        {"right vertical pushed down climbs", "Horizontal_UpDown", -0.7f, true, "I",
         &DroneMovementScript::Vertical_I, 0.7f},
        {"right vertical pushed up descends", "Horizontal_UpDown", 0.7f, true, "K",
         &DroneMovementScript::Vertical_K, -0.7f},
        {"right vertical without analogue climbing", "Horizontal_UpDown", -0.7f, false, "",
         &DroneMovementScript::Vertical_I, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node& drone = spawnDrone();
        DroneMovement& m = flight(drone);
        m.joystick_turned_on = true;
        m.analogUpDownMovement = c.analogUpDown;
        // Answers for the axis of this row only; nullopt leaves the other axes without a value
        // from here. The row is captured by reference and lives in the array, which outlasts the
        // provider.
        h.input().addAxisProvider([&c](std::string_view name) -> std::optional<float> {
            if (name == c.axis) return c.value;
            return std::nullopt;
        });
        h.frame();
        EXPECT_EQ(flags(m), c.flags);
        // Cleared so that the call below alone decides the value. In the last row, without
        // analogue climbing, it has to stay 0.
        m.Vertical_I = 0.0f;
        m.SettingControllerToInputSettings();
        // Reads the member that the row names. The left stick keeps its sign, so backward is −0.5,
        // while the right stick's vertical is negated: −0.7 climbs with +0.7.
        EXPECT_FLOAT_EQ(m.*c.magnitude, c.expected);
        h.engine().destroyImmediate(&drone);
        // Relies on ids that count up from 1 and are not reused, so row 0 removes 1 and row 8
        // removes 9. Adding another provider in this test would shift them.
        h.input().removeAxisProvider(1 + static_cast<int>(&c - cases));
    }
}

TEST_F(FlightFixture, ARightStickDrivingForwardRunsReversed) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.joystick_turned_on = true;
    // Replaces the turning this axis does in the table above, where a negative value gave J; now
    // it must raise W alone.
    m.right_analog_x_movement = JoystickDrivingAxis::forward;
    h.input().injectAxis("Horizontal_Right", -1.0f);
    h.seconds(1);
    EXPECT_EQ(flags(m), "W");
    m.SettingControllerToInputSettings();
    EXPECT_FLOAT_EQ(m.Vertical_W, 1.0f); // −a for the right stick's horizontal driving forward
}

TEST_F(FlightFixture, SticksClimbWithTheGamepadButtonsUnlessAnalogue) {
    Node& drone = spawnDrone();
    DroneMovement& m = flight(drone);
    m.joystick_turned_on = true;
    h.input().injectKey(KeyCode::JoystickButton14, true, InputSource::Gamepad);
    h.frame();
    EXPECT_TRUE(m.I);
    // The call below runs outside a frame, so the step is set by hand to fix the result: from 0, a
    // step of 0.02 s brings Vertical_I to 0.2.
    h.engine().time().deltaTime = 0.02;
    m.Vertical_I = 0.0f;
    m.SettingControllerToInputSettings();
    EXPECT_NEAR(m.Vertical_I, 0.2f, 1e-6);
}

TEST_F(FlightFixture, RaceScenesTakeInputOnlyForThePickedDrone) {
    // Without a chase camera the race scene's drone ignores keys but still hovers.
    engine::SceneRegistry scenes;
    scenes.add("DroneRace3D", [](Scene& s) {
        Node& d = s.engine().instantiate(*s.engine().resources().loadTemplate("Drones/Drone"));
        d.setPosition({0, 10, 0});
    });
    // The registry is passed by address, so it is declared first and outlives this harness. The
    // fixture's own engine takes no part in the test.
    engine::testing::Harness race({.scenes = &scenes});
    race.loadScene("DroneRace3D");
    race.keyDown(KeyCode::W);
    race.seconds(1);
    Node* drone = race.engine().findWithTag("Player");
    ASSERT_NE(drone, nullptr);
    EXPECT_FALSE(drone->getComponent<DroneMovement>()->W);
    // Without lift a drone would fall several metres in this second, so staying within 0.01 of its
    // start shows that it still hovers.
    EXPECT_NEAR(drone->position().y, 10.0f, 1e-2);
}
