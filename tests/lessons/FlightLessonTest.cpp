/*
 * Plays the four flight lessons in the AR scene from placement to pass. A touch places the drone,
 * its body is made kinematic, and the tests then put it just short of and exactly on each
 * threshold, reading the sticks, arrows, texts and voice after every move. The main test takes its
 * expectations from a table with one row per lesson, and the others cover the blinking
 * instruction, unusual starts and the choice of control layout. Since start() reopens the scene, a
 * test may play several lessons in turn.
 */
#include "../app/SceneFixture.h"
#include "ar/ObjectSpawner.h"
#include "flight/DroneMovement.h"
#include "lessons/LFlesson.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SettingsStore.h"
#include "platform/physics/Rigidbody.h"
#include "platform/touch/TouchJoystick.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

using namespace engine;
using namespace avicle;

namespace {

constexpr const char* kLeft = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Left";
constexpr const char* kRight = "Stik-Rig/Stik-Canvas/Stik-Panel/Joystick-Right";

// "ARScene" with lesson n placed by a touch once the floor is found. The drone's body is made
// kinematic so that the test puts it exactly where a threshold lies.
class LessonScene : public avicle::testing::SceneFixture {
protected:
    // Expects n from 1 to 4. The frame after the press places the drone but does not start the
    // lesson yet. The kinematic switch and the turn go into that gap, so the lesson takes its
    // start values from the final pose, and the frame after the release starts it.
    FlightLesson& start(int n, float yaw = 0.0f) {
        open("ARScene");
        h.seconds(2);
        auto& spawner = get<ObjectSpawner>("ObjectSpawner");
        bool* flags[] = {&spawner.lesson1, &spawner.lesson2, &spawner.lesson3, &spawner.lesson4};
        *flags[n - 1] = true;
        h.input().injectTouch(1, TouchPhase::Began, {640, 360});
        h.frame();
        drone = spawner.objPlaced.get();
        EXPECT_NE(drone, nullptr);
        drone->getComponent<Rigidbody>()->isKinematic = true;
        lesson = drone->getComponent<FlightLesson>();
        EXPECT_NE(lesson, nullptr);
        EXPECT_FALSE(lesson->hasStarted());
        if (yaw != 0.0f) turnTo(yaw);
        h.input().injectTouch(1, TouchPhase::Ended, {640, 360});
        h.frame();
        return *lesson;
    }
    // Puts the drone where the lesson's measure reads `value`, then runs a frame.
    void measureAt(float value) {
        const LessonRow& row = lesson->row();
        glm::vec3 p = drone->position();
        switch (row.measure) {
        case LessonRow::Measure::Height:
            p.y = value;
            break;
        case LessonRow::Measure::ZFromStart:
            p.z = lesson->startCoordinate + value;
            break;
        case LessonRow::Measure::XFromStart:
            p.x = lesson->startCoordinate + value;
            break;
        case LessonRow::Measure::Yaw:
            turnTo(value);
            break;
        }
        if (row.measure != LessonRow::Measure::Yaw) drone->setPosition(p);
        h.frame();
    }
    // The flight model turns the drone to its own heading every step.
    void turnTo(float yaw) {
        auto* flight = drone->getComponent<DroneMovement>();
        // Both headings are written along with the rotation. With the rotation alone, the model
        // would turn the drone back on its next step.
        flight->wantedYRotation = flight->currentYRotation = yaw;
        drone->setRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    }
    std::string text(const char* name) { return get<Text>(name).text; }
    TouchJoystick& stick(bool leftStick) { return get<TouchJoystick>(leftStick ? kLeft : kRight); }
    // Words come in a fixed order, each with a trailing space, so the result can be compared
    // directly with the table's strings.
    std::string directions(TouchJoystick& j) {
        std::string s;
        if (j.up) s += "up ";
        if (j.down) s += "down ";
        if (j.left) s += "left ";
        if (j.right) s += "right ";
        return s;
    }
    // The arrows shown round a stick, in the same words.
    std::string arrows(bool leftStick) {
        const std::string set = std::string(leftStick ? kLeft : kRight) + "/Arrows/";
        const std::pair<const char*, const char*> names[] = {
            {"Up", "up "}, {"Down", "down "}, {"Left", "left "}, {"Right", "right "}};
        std::string s;
        for (const auto& [name, word] : names) {
            // Looks at the arrow's own active flag. After a pass the whole stick is hidden, and
            // its arrows can still be checked this way. An arrow that does not exist counts as not
            // shown.
            Node* arrow = h.find(set + name);
            if (arrow && arrow->activeSelf()) s += word;
        }
        return s;
    }

    Node* drone = nullptr;
    FlightLesson* lesson = nullptr;
};

// What one lesson should show at its start, after its first step and at its end. The thresholds
// come in pairs that straddle a limit: in lesson 1 a height of 1.99 does nothing and 2.0 completes
// the first step, then 0.01 is not yet a landing and 0 is.
struct Row {
    int n;
    bool leftStick;
    const char* atStart;
    int freeze;
    const char* first;
    float firstAt, justShort;
    const char* atFirstStep;
    const char* second;
    float passedAt, notYet;
    const char* atEnd;
    float passedFadeIn;
    const char* centre;
    const char* panel;
};

namespace C = RigidbodyConstraints;
// The frozen axes leave free the one the lesson trains: height in 1, yaw in 2 and z in 3. Lesson 4
// freezes rotation alone. Lesson 1 also differs at its end, where its stick keeps the down
// direction while the others have none left.
const Row kRows[] = {
    {1, true, "up down ", C::FreezeRotation | C::FreezePositionX | C::FreezePositionZ, "Move UPWARD", 2.0f,
     1.99f, "down ", "Move DOWNWARD", 0.0f, 0.01f, "down ", 0.1f, "Well Done Avicle!",
     "You have Passed lesson 1"},
    {2, true, "right ", C::FreezeRotationX | C::FreezeRotationZ | C::FreezePosition, "Rotate Right", 180.0f,
     179.5f, "left ", "Rotate LEFT", 10.0f, 10.5f, "", 0.01f, "Well Done Avicle!",
     "You have Passed lesson 2"},
    {3, false, "up ", C::FreezeRotation | C::FreezePositionX | C::FreezePositionY, "Move FORWARD", 3.0f,
     2.99f, "down ", "Move BACKWARD", 0.0f, 0.01f, "", 0.1f, "Welldone Avicle!", "You have Passed lesson 3"},
    {4, false, "right ", C::FreezeRotation, "Move Right", 2.0f, 1.99f, "left ", "Move LEFT", 0.0f, 0.01f, "",
     0.1f, "Welldone Avicle!", "You have Passed lesson 4"},
};

} // namespace

TEST_F(LessonScene, EachLessonFollowsItsRowOfTheTable) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.n);
        FlightLesson& l = start(row.n);
        EXPECT_EQ(std::string(l.className()), "LFlesson" + std::to_string(row.n));
        h.frame();
        // Set up: one stick with its first directions, the freeze, the first instruction.
        EXPECT_TRUE(at(row.leftStick ? kLeft : kRight).activeSelf());
        EXPECT_FALSE(at(row.leftStick ? kRight : kLeft).activeSelf());
        EXPECT_EQ(l.touchJoystick.get(), &stick(row.leftStick));
        EXPECT_EQ(directions(stick(row.leftStick)), row.atStart);
        EXPECT_EQ(arrows(row.leftStick), row.atStart);
        EXPECT_EQ(arrows(!row.leftStick), "");
        EXPECT_EQ(drone->getComponent<Rigidbody>()->constraints, row.freeze);
        EXPECT_EQ(text("WarningText"), row.first);
        EXPECT_FALSE(at("CenterText").activeSelf());
        EXPECT_FALSE(at("DONE/DONE").activeSelf());
        ASSERT_NE(l.audioSource.get(), nullptr);
        EXPECT_EQ(l.audioSource->clip->path(), "Audio/lesson" + std::to_string(row.n));

        // Just short of the first step, then on it.
        measureAt(row.justShort);
        EXPECT_FALSE(l.firstStep);
        measureAt(row.firstAt);
        EXPECT_TRUE(l.firstStep);
        EXPECT_EQ(directions(stick(row.leftStick)), row.atFirstStep);
        EXPECT_EQ(arrows(row.leftStick), row.atFirstStep);
        EXPECT_TRUE(at("CenterText").activeSelf());
        EXPECT_EQ(text("CenterText"), "First Step Complete");
        EXPECT_EQ(text("WarningText"), row.second);
        // The announcement fades out over 2 s; the voice waits for the pass.
        h.seconds(2.1);
        EXPECT_NEAR(get<Text>("CenterText").color.w, 0.0f, 1e-4);
        EXPECT_FALSE(l.audioSource->isPlaying());
        EXPECT_FALSE(l.passed());

        // Just short of the pass, then on it.
        measureAt(row.notYet);
        EXPECT_FALSE(l.passed());
        EXPECT_FALSE(at("DONE/DONE").activeSelf());
        measureAt(row.passedAt);
        EXPECT_TRUE(l.passed());
        EXPECT_TRUE(l.audioSource->isPlaying());
        EXPECT_EQ(text("CenterText"), row.centre);
        EXPECT_EQ(text("DONE/DONE/Panel/Tie/Text"), row.panel);
        EXPECT_TRUE(at("DONE/DONE").activeSelf());
        EXPECT_EQ(text("WarningText"), "");
        EXPECT_FALSE(at(row.leftStick ? kLeft : kRight).activeSelf());
        EXPECT_EQ(directions(stick(row.leftStick)), row.atEnd);
        EXPECT_EQ(arrows(row.leftStick), row.atEnd);
        // The passed text comes in over the lesson's own fade time.
        const float shown = get<Text>("CenterText").color.w;
        // Lesson 2 fades in over 0.01 s, less than one frame, so its text is already opaque in the
        // frame of the pass. The 0.1 s of the others spans several frames and must still be partly
        // transparent here.
        if (row.passedFadeIn < h.frameTime())
            EXPECT_FLOAT_EQ(shown, 1.0f);
        else
            EXPECT_LT(shown, 1.0f);
        h.seconds(row.passedFadeIn + 0.02);
        EXPECT_FLOAT_EQ(get<Text>("CenterText").color.w, 1.0f);
    }
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(LessonScene, TheInstructionShowsInTheSecondHalfOfEverySecond) {
    FlightLesson& l = start(3);
    // Three seconds of frames: hidden for the first half of each second, shown for the second.
    int shownFrames = 0, appearances = 0;
    bool was = at("WarningText").activeSelf();
    for (int i = 0; i < 180; ++i) {
        const bool now = at("WarningText").activeSelf();
        // start() has already run the lesson's first frame, so the reading at i = 0 belongs to one
        // frame time and not to zero.
        const double second = (i + 1) * h.frameTime();
        // The small addition keeps a time that rounds to just under a whole second from counting
        // as the end of the second before. The bands below skip 0.05 s on either side of each
        // switch, where one frame of rounding could go either way.
        const double intoSecond = second - std::floor(second + 1e-9);
        if (intoSecond > 0.05 && intoSecond < 0.45) {
            EXPECT_FALSE(now) << "frame " << i;
        }
        if (intoSecond > 0.55 && intoSecond < 0.95) {
            EXPECT_TRUE(now) << "frame " << i;
        }
        shownFrames += now;
        // Counts changes from hidden to shown, so a text that flickered within its half second
        // would exceed three even with the right number of visible frames.
        appearances += now && !was;
        was = now;
        h.frame();
    }
    EXPECT_EQ(appearances, 3);
    EXPECT_NEAR(shownFrames, 90, 3);
    // Passed: the blinking goes on, on an empty text.
    measureAt(3.0f);
    measureAt(0.0f);
    ASSERT_TRUE(l.passed());
    h.seconds(0.5);
    EXPECT_EQ(text("WarningText"), "");
}

// 200 degrees is already past the 180 that the first step asks for, so that step completes as the
// lesson starts. The pass needs 10 or less and stays open.
TEST_F(LessonScene, LessonTwoPlacedFacingBackwardsAsksForTheLeftTurnAtOnce) {
    FlightLesson& l = start(2, 200.0f);
    EXPECT_TRUE(l.firstStep);
    EXPECT_EQ(text("WarningText"), "Rotate LEFT");
    EXPECT_FALSE(l.passed());
}

TEST_F(LessonScene, LessonOneCountsALandingOnlyAfterTheClimb) {
    FlightLesson& l = start(1);
    // Height 0 would meet the landing condition, but the first step has not been flown, so nothing
    // may pass yet.
    measureAt(0.0f);
    EXPECT_FALSE(l.passed());
    measureAt(2.5f);
    ASSERT_TRUE(l.firstStep);
    // Still above the first step's height: no landing yet, whatever the height says.
    EXPECT_FALSE(l.passed());
    measureAt(-0.2f);
    EXPECT_TRUE(l.passed());
    // Passing clears firstStep again, so false can mean either not climbed yet or already
    // finished; passed() tells the two apart.
    EXPECT_FALSE(l.firstStep);
}

TEST_F(LessonScene, LessonFourChecksOnlyX) {
    FlightLesson& l = start(4);
    EXPECT_EQ(drone->getComponent<Rigidbody>()->constraints, C::FreezeRotation);
    // Moves up and back but leaves x alone. The body is kinematic, so the test can place it
    // anywhere whatever the constraints say.
    drone->setPosition(drone->position() + glm::vec3(0, 1.5f, -2.0f));
    h.frame();
    EXPECT_FALSE(l.firstStep);
    measureAt(2.0f);
    EXPECT_TRUE(l.firstStep);
}

TEST_F(LessonScene, WhicheverLayoutWasChosenTheLessonsStickIsTheOneControlShown) {
    // Layout 1 and 2 are sticks, 3 and 4 button crosses; the lessons use the sticks of layout 1.
    for (int mode : {1, 2, 3, 4}) {
        // One lesson for each stick: 1 uses the left and 3 the right.
        for (int n : {1, 3}) {
            SCOPED_TRACE("layout " + std::to_string(mode) + ", lesson " + std::to_string(n));
            // Stored before start() opens the scene, so that the chosen layout is in place when
            // the controls are set up.
            Settings::setInt("controllerMode", mode);
            start(n);
            h.frame();
            const std::string used = n == 1 ? "Joystick-Left" : "Joystick-Right";
            const Node& panel = at("Stik-Rig/Stik-Canvas/Stik-Panel");
            std::string shown;
            // Gathers every active child of the panel, so a second stick or a button cross left
            // visible makes the string differ.
            for (std::size_t i = 0; i < panel.childCount(); ++i)
                if (panel.child(i)->activeSelf()) shown += panel.child(i)->name() + " ";
            EXPECT_EQ(shown, used + " ");
        }
    }
    EXPECT_EQ(h.errorCount(), 0);
}
