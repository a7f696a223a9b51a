/*
 * Feeds touches, mouse and keys into the input system and checks what game code then reads as axes
 * and keys. A finger lands on a stick or a button on the canvas; the stick turns its offset from
 * the centre into two named axes, and the button holds a key code. Both are read through Input,
 * where they merge with the keyboard. Injected input is followed by a frame before it is checked,
 * and a button's key needs one frame more.
 */
#include "platform/core/ComponentRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/touch/TouchRig.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// An overlay canvas with the flight rig's two sticks: the left one at (200, 200), the right one
// at (1000, 200), each 200 pixels across (so 100 pixels of travel).
class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerUiComponents();
        registerTouchComponents();
        Node& canvas = h.root("Stik-Canvas");
        canvas.addComponent<Canvas>();
        canvas.addComponent<GraphicRaycaster>();
        h.root("EventSystem").addComponent<EventSystem>();
        left = &addTouchJoystick(canvas, "Joystick-Left", {200, 200}, 200, "Horizontal", "Vertical");
        right = &addTouchJoystick(canvas, "Joystick-Right", {1000, 200}, 200, "Horizontal_Right",
                                  "Horizontal_UpDown");
        h.frame();
    }
    // Injects one event and runs one frame. Tests that need two fingers in the same frame call
    // injectTouch themselves.
    void touch(int finger, TouchPhase phase, glm::vec2 at) {
        h.input().injectTouch(finger, phase, at);
        h.frame();
    }
    // Presses a stick's centre and drags by `offset`.
    void drag(int finger, glm::vec2 centre, glm::vec2 offset) {
        touch(finger, TouchPhase::Began, centre);
        touch(finger, TouchPhase::Moved, centre + offset);
    }
    Harness h;
    // Both point to components on nodes that live in h, so they hold only as long as those nodes
    // exist.
    TouchJoystick* left = nullptr;
    TouchJoystick* right = nullptr;
};

} // namespace

TEST_F(TouchControlsTest, DraggingTheKnobFeedsTwoAxes) {
    // Offsets are divided by the 100 pixels of travel and cut to length 1 with their direction
    // kept. (-300, -400) is 500 long, so it gives (-0.6, -0.8) and not (-1, -1); (60, 80) is
    // exactly 100 long and is not cut.
    struct Case {
        glm::vec2 offset;
        glm::vec2 axes;
    } cases[] = {
        {{50, 0}, {0.5f, 0.0f}},  {{0, -100}, {0.0f, -1.0f}},     {{300, 0}, {1.0f, 0.0f}},
        {{60, 80}, {0.6f, 0.8f}}, {{-300, -400}, {-0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        drag(1, {200, 200}, c.offset);
        EXPECT_NEAR(Input::getAxisRaw("Horizontal"), c.axes.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(Input::getAxis("Vertical"), c.axes.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        // The knob stays within the radius.
        const glm::vec2 knob = anchoredPosition(*left->knob);
        EXPECT_NEAR(knob.x, c.axes.x * 100.0f, 1e-3f);
        EXPECT_NEAR(knob.y, c.axes.y * 100.0f, 1e-3f);
        touch(1, TouchPhase::Ended, glm::vec2(200, 200) + c.offset);
        EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
        EXPECT_EQ(anchoredPosition(*left->knob), glm::vec2(0.0f));
    }
}

TEST_F(TouchControlsTest, ASwitchedOffDirectionGivesZeroWhileTheOppositeStillWorks) {
    // A direction that is off zeroes its own half of one axis and nothing else. With Up off, (30,
    // 80) still gives 0.3 across while its 0.8 upward becomes 0, and (0, -80) still gives -0.8.
    struct Case {
        JoystickDirection off;
        glm::vec2 blocked, opposite;
        glm::vec2 blockedAxes, oppositeAxes;
    } cases[] = {
        {JoystickDirection::Up, {30, 80}, {0, -80}, {0.3f, 0.0f}, {0.0f, -0.8f}},
        {JoystickDirection::Down, {0, -80}, {0, 80}, {0.0f, 0.0f}, {0.0f, 0.8f}},
        {JoystickDirection::Left, {-80, 0}, {80, 0}, {0.0f, 0.0f}, {0.8f, 0.0f}},
        {JoystickDirection::Right, {80, -30}, {-80, 0}, {0.0f, -0.3f}, {-0.8f, 0.0f}},
    };
    for (const Case& c : cases) {
        left->setDirection(c.off, false);
        EXPECT_FALSE(left->direction(c.off));
        drag(1, {200, 200}, c.blocked);
        EXPECT_NEAR(Input::getAxisRaw("Horizontal"), c.blockedAxes.x, 1e-4f);
        EXPECT_NEAR(Input::getAxisRaw("Vertical"), c.blockedAxes.y, 1e-4f);
        touch(1, TouchPhase::Ended, {200, 200});
        drag(1, {200, 200}, c.opposite);
        EXPECT_NEAR(Input::getAxisRaw("Horizontal"), c.oppositeAxes.x, 1e-4f);
        EXPECT_NEAR(Input::getAxisRaw("Vertical"), c.oppositeAxes.y, 1e-4f);
        touch(1, TouchPhase::Ended, {200, 200});
        // The same stick serves all the cases, so the direction goes back on before the next one.
        left->setDirection(c.off, true);
    }
}

TEST_F(TouchControlsTest, SwitchingADirectionOffWhileHeldStopsItAtOnce) {
    drag(1, {200, 200}, {0, 100});
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 1.0f);
    left->up = false; // the first lesson at its first step
    // No frame runs between the switch and this read, so the flag has to count at once and not
    // wait for the finger to move.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    // The finger is still down, so 80 pixels below the centre gives -0.8 without a new press.
    touch(1, TouchPhase::Moved, {200, 120});
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), -0.8f);
}

TEST_F(TouchControlsTest, TwoFingersDriveTwoSticks) {
    h.input().injectTouch(1, TouchPhase::Began, {200, 200});
    h.input().injectTouch(2, TouchPhase::Began, {1000, 200});
    h.frame();
    // Each finger moves 50 of the 100 pixels, on different axes, so a mix-up between the sticks
    // would show in the two axes that must stay 0.
    h.input().injectTouch(1, TouchPhase::Moved, {200, 150});
    h.input().injectTouch(2, TouchPhase::Moved, {1050, 200});
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), -0.5f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal_Right"), 0.5f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal_UpDown"), 0.0f);
}

TEST_F(TouchControlsTest, AStickMergesWithTheKeyboard) {
    h.keyDown(KeyCode::D);
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.0f); // the idle stick gives way
    drag(1, {200, 200}, {-100, 0});
    // D is still held, so adding the two sources would give 0. The pulled stick wins instead.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
}

TEST_F(TouchControlsTest, HidingAStickLetsGoOfIt) {
    drag(1, {200, 200}, {100, 0});
    EXPECT_TRUE(left->isPressed());
    left->node().setActive(false);
    // Hiding lets go at once: neither an Ended touch nor a frame comes in between.
    EXPECT_FALSE(left->isPressed());
    EXPECT_EQ(Input::getAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(h.engine().module<InputSystem>().hasAxis("Horizontal_Nothing"));
}

TEST_F(TouchControlsTest, TheMouseWorksTheStickToo) {
    h.pointerDown(0, {1000, 200});
    h.frame();
    h.pointerMove({1000, 260});
    h.frame();
    EXPECT_NEAR(Input::getAxisRaw("Horizontal_UpDown"), 0.6f, 1e-4f);
    h.pointerUp(0, {1000, 260});
    h.frame();
    EXPECT_EQ(Input::getAxisRaw("Horizontal_UpDown"), 0.0f);
}

TEST_F(TouchControlsTest, ButtonsHoldTheirKey) {
    Node& canvas = *h.find("Stik-Canvas");
    addTouchButton(canvas, "Up", {600, 100}, {80, 80}, KeyCode::JoystickButton14);
    touch(3, TouchPhase::Began, {600, 100});
    h.frame(); // the press becomes a held key with the next frame's input
    EXPECT_TRUE(Input::getKey(KeyCode::JoystickButton14));
    h.frames(5);
    EXPECT_TRUE(Input::getKey(KeyCode::JoystickButton14));
    touch(3, TouchPhase::Ended, {600, 100});
    // The release takes the same extra frame as the press before it reaches the key.
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::JoystickButton14));
    EXPECT_FALSE(Input::getKey(KeyCode::JoystickButton14));
}

TEST_F(TouchControlsTest, AKeyHeldByTwoButtonsWaitsForTheLast) {
    Node& canvas = *h.find("Stik-Canvas");
    addTouchButton(canvas, "Fire1", {500, 500}, {80, 80}, KeyCode::Space);
    addTouchButton(canvas, "Fire2", {700, 500}, {80, 80}, KeyCode::Space);
    h.input().injectTouch(1, TouchPhase::Began, {500, 500});
    h.input().injectTouch(2, TouchPhase::Began, {700, 500});
    h.frames(2);
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    touch(1, TouchPhase::Ended, {500, 500});
    h.frame();
    // One finger is up, but Fire2 still holds Space, so releasing a button must not clear a key
    // that another one holds.
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    touch(2, TouchPhase::Ended, {700, 500});
    h.frame();
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
}

TEST_F(TouchControlsTest, HidingAPressedButtonLetsGoOfItsKey) {
    Node& canvas = *h.find("Stik-Canvas");
    TouchButton& b = addTouchButton(canvas, "Down", {600, 400}, {80, 80}, KeyCode::K);
    touch(1, TouchPhase::Began, {600, 400});
    h.frame();
    EXPECT_TRUE(Input::getKey(KeyCode::K));
    b.node().setActive(false);
    // The finger never lifts. Hiding the button is enough to end the hold, and the next frame's
    // input shows it.
    h.frame();
    EXPECT_FALSE(Input::getKey(KeyCode::K));
}

TEST_F(TouchControlsTest, AButtonAndTheKeyboardMerge) {
    Node& canvas = *h.find("Stik-Canvas");
    addTouchButton(canvas, "Forward", {600, 400}, {80, 80}, KeyCode::W);
    h.keyDown(KeyCode::W);
    touch(1, TouchPhase::Began, {600, 400});
    // The key goes up on the keyboard while the finger stays on the button. getKey counts both
    // sources and getKeyOnDevice leaves the on-screen button out, so the two answers below differ.
    h.keyUp(KeyCode::W);
    h.frames(2);
    EXPECT_TRUE(Input::getKey(KeyCode::W)); // the button still holds it
    EXPECT_FALSE(h.engine().module<InputSystem>().getKeyOnDevice(KeyCode::W));
}

TEST(TouchComponents, KnownByClassName) {
    // Registering twice has to be harmless, as the fixture does it again for each of its tests.
    registerTouchComponents();
    registerTouchComponents();
    for (const char* name : {"TouchJoystick", "TouchButton"})
        EXPECT_NE(ComponentRegistry::global().find(name), nullptr) << name;
}
