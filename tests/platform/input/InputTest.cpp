/*
 * Injects keys, pointer events, touches and axis values into a Harness and checks what the static
 * Input and Screen calls then report. Injected events wait until the next frame step publishes
 * them, so the input tests go inject, step, then check. Presses and releases are visible for a
 * single frame, while holds last until the release is published. Each test builds its own Harness,
 * so no key, finger or axis state carries over.
 */
#include "platform/input/InputSystem.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

// Checks each code three ways: its number, its name, and the name read back to the code. Letters
// use the lower-case character value, so A is 97, not 65.
TEST(KeyCodes, NamesAndCodes) {
    struct Case {
        KeyCode code;
        const char* name;
        int value;
    } cases[] = {
        {KeyCode::A, "A", 97},
        {KeyCode::Z, "Z", 122},
        {KeyCode::Alpha7, "Alpha7", 55},
        {KeyCode::Return, "Return", 13},
        {KeyCode::Space, "Space", 32},
        {KeyCode::Escape, "Escape", 27},
        {KeyCode::UpArrow, "UpArrow", 273},
        {KeyCode::LeftShift, "LeftShift", 304},
        {KeyCode::F12, "F12", 293},
        {KeyCode::JoystickButton0, "JoystickButton0", 330},
        {KeyCode::JoystickButton19, "JoystickButton19", 349},
        {KeyCode::Mouse2, "Mouse2", 325},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.code), c.value) << c.name;
        EXPECT_EQ(keyCodeName(c.code), c.name);
        EXPECT_EQ(keyCodeFromName(c.name), c.code);
    }
    // An unknown name gives an empty optional, not some default key.
    EXPECT_FALSE(keyCodeFromName("Q2").has_value());
}

TEST(Keys, DownHeldUpFrameByFrame) {
    Harness h;
    h.keyDown(KeyCode::W);
    h.frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    h.frame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::W));
    EXPECT_TRUE(Input::getKey(KeyCode::W));
    h.keyUp(KeyCode::W);
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::getKey(KeyCode::W));
    h.frame();
    EXPECT_FALSE(Input::getKeyUp(KeyCode::W));
}

// The release is held back one frame. If both events counted at once, the key would already be up
// at the first check and a quick tap would be lost.
TEST(Keys, ATapBetweenTwoFramesIsSeenForOneFrame) {
    Harness h;
    h.keyDown(KeyCode::Space);
    h.keyUp(KeyCode::Space);
    h.frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Space));
    // Still held here, although keyUp came before the frame.
    EXPECT_TRUE(Input::getKey(KeyCode::Space));
    h.frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::getKey(KeyCode::Space));
}

// Each source holds the key on its own. Letting go on the keyboard leaves the TouchKit hold in
// place, so the key goes up only after the second release.
TEST(Keys, HeldWhileAnySourceHoldsIt) {
    Harness h;
    h.input().injectKey(KeyCode::I, true, InputSource::Keyboard);
    h.input().injectKey(KeyCode::I, true, InputSource::TouchKit);
    h.frame();
    h.input().injectKey(KeyCode::I, false, InputSource::Keyboard);
    h.frame();
    EXPECT_TRUE(Input::getKey(KeyCode::I));
    h.input().injectKey(KeyCode::I, false, InputSource::TouchKit);
    h.frame();
    EXPECT_FALSE(Input::getKey(KeyCode::I));
}

TEST(Pointer, ButtonsAndPosition) {
    Harness h;
    h.pointerDown(1, {10, 20});
    h.frame();
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(10, 20, 0));
    h.pointerMove({15, 20});
    h.frame();
    // The pointer moved from x 10 to x 15, and 5 pixels give 0.5, so the axis reports a tenth of
    // the pixel movement.
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.5f);
    h.pointerUp(1, {15, 20});
    h.frame();
    EXPECT_TRUE(Input::getMouseButtonUp(1));
}

TEST(Touches, PhasesDeltasAndThePrimaryPointer) {
    Harness h;
    InputSystem& in = h.input();
    in.injectTouch(3, TouchPhase::Began, {100, 100});
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).fingerId, 3);
    EXPECT_TRUE(Input::getMouseButtonDown(0)); // the first finger drives the pointer

    // Finger 3 goes from (100, 100) to (110, 95), hence the delta of (10, -5) below. Finger 4
    // joins after it in the list.
    in.injectTouch(3, TouchPhase::Moved, {110, 95});
    in.injectTouch(4, TouchPhase::Began, {500, 500});
    h.frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(10, -5));
    // A Harness steps 1/60 s a frame unless setFrameTime changes it.
    EXPECT_NEAR(Input::getTouch(0).deltaTime, 1.0 / 60.0, 1e-6);
    EXPECT_EQ(Input::mousePosition(), glm::vec3(110, 95, 0));

    // No event arrives for finger 3 before this frame, so it turns Stationary and its delta falls
    // back to zero instead of repeating the last move.
    h.frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(0, 0));

    in.injectTouch(3, TouchPhase::Ended, {110, 95});
    h.frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // An ended touch stays listed for one frame and is then removed. Finger 4 moves up to index 0,
    // so an index does not identify a finger from frame to frame; fingerId does.
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 4);
    EXPECT_FALSE(Input::getMouseButton(0)); // the second finger does not take the pointer over
}

// Both phases arrive before one frame but are shown one per frame: Began, then Ended, then no
// touch. Code that waits for Began therefore never misses a short touch.
TEST(Touches, BeganAndEndedBetweenTwoFramesShowBothPhases) {
    Harness h;
    h.input().injectTouch(1, TouchPhase::Began, {5, 5});
    h.input().injectTouch(1, TouchPhase::Ended, {5, 5});
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    h.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    h.frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(Axes, FilteredEasesAtThreeUnitsASecondAndSnapsOnReversal) {
    Harness h;
    h.setFrameTime(0.05);
    h.keyDown(KeyCode::D);
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 1.0f);
    // One frame of 0.05 s at 3 units a second gives 0.15.
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.15f, 1e-5);
    // Ten frames would add up to 1.5 without the cap.
    h.frames(9);
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f); // capped at the raw value
    h.keyUp(KeyCode::D);
    h.keyDown(KeyCode::LeftArrow);
    // On reversal the value drops to 0 and then eases by 0.15 to -0.15. Easing back from 1 would
    // give 0.85, the wrong direction for a key already pressed.
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::getAxis("Horizontal"), -0.15f, 1e-5); // from 0, not from 1
    h.keyUp(KeyCode::LeftArrow);
    h.frame();
    EXPECT_NEAR(Input::getAxis("Horizontal"), 0.0f, 1e-5);
}

// Gravity sets only the return speed, not the speed of pressing. Over 0.05 s, gravity 1 takes off
// 0.05 and leaves 0.95, while 1.0e6 would take off far more than 1 and stops at 0. A negative
// gravity is replaced by the usual rate, which leaves 0.85.
TEST(Axes, GravityDecidesHowFastAReleasedAxisFallsBack) {
    struct Case {
        const char* what;
        float gravity;
        float afterOneFrame; // one frame of 0.05 s after the key is let go
    } cases[] = {
        {"the usual rate", InputSystem::kAxisRate, 0.85f},
        {"a slow return", 1.0f, 0.95f},
        {"a stick springing back", 1.0e6f, 0.0f},
        {"a bad gravity keeps the usual rate", -2.0f, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Harness for each case, so the axis starts from 0 with only this case's gravity.
        Harness h;
        h.setFrameTime(0.05);
        h.input().defineAxis("Turn", {KeyCode::L}, {KeyCode::J}, c.gravity);
        h.keyDown(KeyCode::L);
        h.frame();
        EXPECT_NEAR(Input::getAxis("Turn"), 0.15f, 1e-5); // pressing eases in at the usual rate
        h.frames(9);
        EXPECT_FLOAT_EQ(Input::getAxis("Turn"), 1.0f);
        h.keyUp(KeyCode::L);
        h.frame();
        EXPECT_NEAR(Input::getAxis("Turn"), c.afterOneFrame, 1e-5);
        EXPECT_FLOAT_EQ(Input::getAxisRaw("Turn"), 0.0f);
    }
}

TEST(Axes, VerticalFromWAndSAndInjectedValues) {
    Harness h;
    h.keyDown(KeyCode::S);
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), -1.0f);
    h.keyUp(KeyCode::S);
    h.input().injectAxis("Horizontal_Right", 0.4f);
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Vertical"), 0.0f);
    // Raw values are not rounded to -1, 0 or 1: an injected 0.4 comes through as it is.
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal_Right"), 0.4f);
    h.input().injectAxis("Horizontal_Right", 0.0f);
    h.frame();
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal_Right"), 0.0f);
}

TEST(Axes, ProvidedValuesAreNotEased) {
    Harness h;
    float stick = 0.7f;
    // The provider is asked by axis name and returns nullopt for those it does not supply.
    h.input().addAxisProvider([&](std::string_view name) -> std::optional<float> {
        if (name == "Horizontal") return stick;
        return std::nullopt;
    });
    h.frame();
    // Easing would reach only 0.05 in this one frame of 1/60 s, so 0.7 shows that the provided
    // value skips it.
    EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.7f);
    EXPECT_FLOAT_EQ(Input::getAxisRaw("Horizontal"), 0.7f);
}

// No frame is stepped here: the new sides can be read as soon as the orientation is set.
TEST(Screen, TurningToPortraitSwapsTheSides) {
    Harness h;
    ScreenState& s = h.input().screen();
    s.width = 1280;
    s.height = 720;
    Screen::setOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::height(), 1280);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 1280);
}
