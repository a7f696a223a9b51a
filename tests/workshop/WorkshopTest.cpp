/*
 * Plays the workshop scene as a player would, with taps, drags and swipes, and checks what the
 * manager shows, moves and logs on the way. The fixture loads a fresh scene before every test, and
 * two tests load it again themselves and must then fetch the manager anew. Timed steps are mostly
 * checked from both sides: a wait just short of the expected end, where the old state must still
 * hold, then a short wait past it. The steps of a job build on each other, so their order matters,
 * and ASSERT stops a test where the next gesture would have nothing to act on. The slider tests
 * skip the job and set the state it would have left by hand.
 */
#include "WorkshopFixture.h"
#include "flight/DragObject.h"
#include "flight/ElisaScript.h"
#include "platform/input/Screen.h"
#include "platform/math/Euler.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "workshop/SwipeDetect.h"
#include "workshop/Tray.h"

using namespace engine;
using namespace avicle;
using avicle::testing::WorkshopFixture;

namespace {
// The comparison is strict and covers the whole offset, not each axis: with the default tolerance,
// 0.0008 off on both x and y is about 0.0011 and fails.
bool near(glm::vec3 a, glm::vec3 b, float tolerance = 1e-3f) {
    return glm::distance(a, b) < tolerance;
}
// Compares the angle between two rotations instead of Euler numbers, since different triples can
// mean the same rotation: -90 and 270 about y are equal here.
bool sameRotation(glm::quat a, glm::vec3 euler) {
    return math::angle(a, math::fromEuler(euler.x, euler.y, euler.z)) < 0.1f;
}
} // namespace

// The fixture has already loaded the scene once, so the orientation is spoiled first and the scene
// loaded again; landscape can then only come from that second load.
TEST_F(WorkshopFixture, TheBenchIsLandscapeAndTheSensorsWaitHidden) {
    Screen::setOrientation(ScreenOrientation::Portrait); // as the menu leaves it
    h.loadScene("workshop");
    h.frames(2);
    // The pointer from SetUp belongs to the scene that was just replaced, so it must be looked up
    // again before use.
    manager = h.find("WorkShopManager")->getComponent<WorkShopManager>();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    for (const char* s : {"FrontRightSensor", "RearRightSensor", "FrontLeftSensor", "RearLeftSensor"})
        EXPECT_FALSE(h.find(std::string("Drone/") + s)->activeSelf()) << s;
    for (const char* p :
         {"PropellerFrontLeft", "PropellerFrontRight", "PropellerRearRight", "PropellerRearLeft"})
        EXPECT_EQ(h.find(std::string("Drone/") + p)->tag(), "fan") << p;
    EXPECT_FALSE(manager->animator->enabled());
    EXPECT_FALSE(manager->swipeDetect->enabled());
    EXPECT_FALSE(manager->slider->node().activeSelf());
    EXPECT_FALSE(manager->confettiParticle->activeSelf());
}

// The whole propeller job for each of the four propellers, with the timings of every step.
TEST_F(WorkshopFixture, ThePropellerJobRunsThroughEveryStep) {
    // One propeller's inputs and expected poses. The propeller is a pointer to a member, not to a
    // node, because each pass reloads the scene and a stored node would belong to the old one.
    struct Case {
        const char* sensor;
        const char* logLine;
        Ref<Node> WorkShopManager::*propeller;
        glm::vec3 workingRotation, toolPosition, releasePosition, releaseRotation;
    } cases[] = {
        {"RearRightSensor",
         "RightRear",
         &WorkShopManager::rRightProp,
         {45, 90, 90},
         {0.0105f, 0.5219f, -0.02f},
         {-0.1f, 0.25f, 0.05f},
         {0, 0, 0}},
        {"FrontRightSensor",
         "Front Right",
         &WorkShopManager::fRightProp,
         {-45, 90, 90},
         {-0.0024f, 0.5158f, -0.02f},
         {-0.1f, 0.25f, -0.1f},
         {0, 0, 0}},
        {"FrontLeftSensor",
         "Front left",
         &WorkShopManager::fLeftProp,
         {-135, 90, 90},
         {0.0195f, 0.5156f, -0.02f},
         {-0.1f, 0.25f, -0.1f},
         {0, 90, 0}},
        {"RearLeftSensor",
         "Rear left",
         &WorkShopManager::rLeftProp,
         {135, 90, 90},
         {0.0043f, 0.5232f, -0.02f},
         {-0.1f, 0.25f, 0.05f},
         {0, -90, 0}},
    };
    // Each pass needs a new scene because a finished job leaves its button switched off, as the
    // end of the loop checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor);
        // Without this, a line logged in an earlier pass could satisfy the check for this sensor's
        // line.
        h.engine().log().clear();
        h.loadScene("workshop");
        h.frames(2);
        manager = h.find("WorkShopManager")->getComponent<WorkShopManager>();
        Node& drone = *manager->Drone;
        Node& propeller = *(manager->*c.propeller);

        click("Canvas/BottomBar/PropellerJob");
        EXPECT_EQ(text(), "Select propeller to change.");
        EXPECT_FALSE(h.find("Canvas/BottomBar")->activeSelf());
        // A tap beside the drone does nothing.
        tap({40, 300});
        EXPECT_TRUE(h.find(std::string("Drone/") + c.sensor)->activeSelf());

        tap(screenPoint(*h.find(std::string("Drone/") + c.sensor)));
        EXPECT_TRUE(h.logged(c.logLine));
        EXPECT_FALSE(h.find(std::string("Drone/") + c.sensor)->activeSelf());
        EXPECT_EQ(manager->activePropeller.get(), &propeller);
        // Tapping the sensor fills this list with six entries; the removal button must leave it
        // empty again.
        EXPECT_EQ(manager->PositionsList.size(), 6u);
        // At 1.8 s the old text must still stand, and at 2.1 s the pose and the new text must be
        // there, which pins the change to the end of the turn.
        h.seconds(1.8); // the drone turns for 2 s
        EXPECT_EQ(text(), "Select propeller to change.");
        h.seconds(0.3);
        EXPECT_TRUE(near(drone.position(), {0, 0.4f, -0.07f}));
        EXPECT_TRUE(sameRotation(drone.rotation(), c.workingRotation));
        EXPECT_EQ(text(), "Press Propeller Removal Button");
        ASSERT_TRUE(manager->PropellerRemovalbtn->activeSelf());

        click("Canvas/PropellerRemovalbtn");
        EXPECT_EQ(text(), "Move Slider to Deattach Propeller");
        EXPECT_FALSE(manager->PropellerRemovalbtn->activeSelf());
        EXPECT_TRUE(manager->PositionsList.empty());
        h.seconds(0.8); // the tool takes 1 s
        EXPECT_FALSE(manager->slider->node().activeSelf());
        h.seconds(0.3);
        EXPECT_TRUE(near(manager->RemovalTool->position(), c.toolPosition));
        ASSERT_TRUE(manager->slider->node().activeSelf());

        // 0.85 lies beyond the release point: the slider test below shows 0.8 not releasing and
        // 0.81 releasing.
        manager->slider->setValue(0.85f);
        h.frame();
        EXPECT_TRUE(manager->doOnce);
        EXPECT_FALSE(manager->slider->node().activeSelf());
        h.seconds(1.8);
        EXPECT_EQ(text(), "Move Slider to Deattach Propeller");
        h.seconds(0.3);
        EXPECT_TRUE(near(drone.position(), c.releasePosition));
        EXPECT_TRUE(sameRotation(drone.rotation(), c.releaseRotation));
        EXPECT_NEAR(manager->RemovalTool->position().x, 5.0f, 1e-3f);
        EXPECT_EQ(text(), "Drag Propeller in Tray");
        // This stored position is the target the new propeller has to reach at the end of the job.
        EXPECT_TRUE(near(manager->propUpPos, propeller.position()));
        EXPECT_NE(propeller.getComponent<DragObject>(), nullptr);
        h.seconds(1.1); // the tray comes in over 1 s
        // The drag below aims at the tray's place on the screen, worked out once before the press,
        // so the tray must have arrived by now.
        ASSERT_TRUE(near(manager->Tray->position(), {0.264f, 0.18f, 0.026f}));

        // The old propeller into the tray.
        drag(screenPoint(propeller), screenPoint(*manager->Tray),
             [&] { return propeller.getComponent<DragObject>() == nullptr; });
        EXPECT_EQ(text(), "Wait for new propeller");
        EXPECT_EQ(propeller.getComponent<DragObject>(), nullptr);
        const Tray& tray = *manager->Tray->getComponent<Tray>();
        EXPECT_EQ(tray.propeller.get(), &propeller);
        // Taken as a copy, so that the later check compares with the place of the drop whatever
        // happens to the tray's own field.
        const glm::vec3 dropped = tray.propellerPos;

        // Before the tray is back, the propeller dropped on the drone does nothing.
        h.seconds(2.35);
        // The wait ends between 2.35 and 2.55 s after the drop; only then do the text and the tag
        // change.
        EXPECT_EQ(text(), "Wait for new propeller");
        EXPECT_EQ(propeller.tag(), "fan");
        h.seconds(0.2);
        EXPECT_EQ(text(), "Drag new propeller from Tray to Drone");
        EXPECT_EQ(propeller.tag(), "activeFan");
        EXPECT_FALSE(manager->Tray->getComponent<Tray>()->ownCollider->enabled());
        // Puts the propeller right on the drone while the drone's collider is off. Half a second
        // later the body is still there and the text unchanged, so the early contact did not count
        // as fitting it.
        propeller.setPosition(drone.position());
        h.seconds(0.5);
        EXPECT_EQ(text(), "Drag new propeller from Tray to Drone");
        EXPECT_NE(propeller.getComponent<Rigidbody>(), nullptr);
        EXPECT_FALSE(tray.droneColi->enabled());

        h.seconds(2.7); // back with the tray, then to where it was dropped
        EXPECT_TRUE(tray.droneColi->enabled());
        EXPECT_TRUE(near(propeller.position(), dropped, 2e-3f));
        ASSERT_NE(propeller.getComponent<DragObject>(), nullptr);

        // The new propeller onto the drone: it snaps into its place and the job ends.
        drag(screenPoint(propeller), screenPoint(drone),
             [&] { return propeller.getComponent<DragObject>() == nullptr; });
        // Losing both the body and the drag component marks the propeller as fitted; the early
        // contact above left the body in place.
        EXPECT_EQ(propeller.getComponent<Rigidbody>(), nullptr);
        EXPECT_EQ(propeller.getComponent<DragObject>(), nullptr);
        // The propeller is in place by 1.1 s, but the closing text comes only in the following
        // half second.
        h.seconds(1.1);
        EXPECT_TRUE(near(propeller.position(), manager->propUpPos));
        EXPECT_EQ(text(), "Drag new propeller from Tray to Drone");
        h.seconds(0.5);
        EXPECT_EQ(text(), "Well Done! Avicle");
        EXPECT_FALSE(manager->animator->enabled());
        // The drone flies home after the closing text, and the animator, still off at that text,
        // must be on again once it is there.
        h.seconds(2.1);
        EXPECT_TRUE(near(drone.position(), {0, 0, 0}));
        EXPECT_TRUE(sameRotation(drone.rotation(), {0, 0, 0}));
        EXPECT_TRUE(manager->animator->enabled());
        EXPECT_TRUE(drone.getComponent<ElisaScript>()->enabled());
        EXPECT_TRUE(manager->confettiParticle->activeSelf());
        EXPECT_TRUE(h.find("Canvas/BottomBar")->activeSelf());
        EXPECT_FALSE(manager->propellerJobButton->isInteractable());
        EXPECT_TRUE(manager->batteryJobButton->isInteractable());
        EXPECT_EQ(h.errorCount(), 0);
    }
}

// Calls the slider's handler directly, so the active propeller, its cap and the release pose are
// set by hand first. The pose is the front right one from the propeller job: three numbers of
// position, then three of rotation.
TEST_F(WorkshopFixture, TheSliderLiftsAndLowersInSmallStepsAndReleasesOnce) {
    manager->activePropeller = manager->fRightProp;
    manager->activeCap = manager->fRightCap;
    manager->PropRemovePositionsList = {-0.1f, 0.25f, -0.1f, 0, 0, 0};
    Node& prop = *manager->activePropeller;
    Node& cap = *manager->activeCap;
    float propY = prop.localPosition().y, capY = cap.localPosition().y;
    struct Step {
        float value;
        // The size follows from the new value, the sign from the direction. Going from 0.3 to 0.5
        // lifts by 0.5 / 10000 + 0.0001 = 0.00015, going from 0.8 down to 0.2 would lower by
        // 0.00012, and repeating 0.5 moves nothing.
        float change; // of both heights
        // Stays true once set: the 0.4 row goes back below the release point and still expects it.
        bool released;
    } steps[] = {
        {0.3f, 0.3f / 10000 + 0.0001f, false},
        {0.5f, 0.5f / 10000 + 0.0001f, false},
        {0.5f, 0.0f, false},
        {0.2f, -(0.2f / 10000 + 0.0001f), false},
        {0.8f, 0.8f / 10000 + 0.0001f, false},
        {0.81f, 0.81f / 10000 + 0.0001f, true},
        {0.4f, -(0.4f / 10000 + 0.0001f), true},
        {0.9f, 0.9f / 10000 + 0.0001f, true},
    };
    int releases = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        // A release takes the drone's pose off the list: a second one would clear it again.
        if (manager->doOnce) manager->PropRemovePositionsList = {-0.1f, 0.25f, -0.1f, 0, 0, 0};
        // A release shows as a list that got shorter during the call. The list is full again
        // before the 0.9 row, so a second release there would raise the count to 2.
        const std::size_t poses = manager->PropRemovePositionsList.size();
        manager->SliderChangeValue(s.value);
        if (manager->PropRemovePositionsList.size() < poses) ++releases;
        EXPECT_NEAR(prop.localPosition().y - propY, s.change, 1e-6f);
        EXPECT_NEAR(cap.localPosition().y - capY, s.change, 1e-6f);
        EXPECT_EQ(manager->doOnce, s.released);
        EXPECT_FLOAT_EQ(manager->prevSlidrValue, s.value);
        // Heights are carried over from row to row, so each row measures its own step and not the
        // sum so far.
        propY = prop.localPosition().y;
        capY = cap.localPosition().y;
    }
    EXPECT_EQ(releases, 1);
}

TEST_F(WorkshopFixture, TheToolTurnsWithTheSlider) {
    Node& tool = *manager->RemovalTool;
    manager->slider->node().setActive(true);
    manager->slider->setValue(0.5f);
    h.frames(2);
    EXPECT_NEAR(tool.eulerAngles().y, 15.0f, 0.05f);
    EXPECT_NEAR(tool.eulerAngles().x, 0.0f, 0.05f);
}

TEST_F(WorkshopFixture, TheBatteryJobTakesTwoSwipesWhereOnlyTheVerticalCounts) {
    Node& battery = *manager->Battery;
    const float home = battery.position().z;
    click("Canvas/BottomBar/BatteryJob");
    EXPECT_EQ(text(), "Swipe Down to remove Battery ");
    EXPECT_TRUE(manager->swipeDetect->enabled());
    // The height along z is stored when the job starts, and the second swipe must bring the
    // battery back to it.
    EXPECT_FLOAT_EQ(manager->batteryZpos, home);

    swipe({400, 400}, {600, 420}); // up: not yet
    EXPECT_FALSE(h.logged("up swipe"));
    EXPECT_NEAR(battery.position().z, home, 1e-5f);
    swipe({300, 400}, {700, 390}); // mostly sideways, slightly down
    EXPECT_TRUE(h.logged("down swipe"));
    // The swipe is (400, -10), about 400.12 long, so its normalised y is about -0.025. Even so
    // small a downward part is enough to make it a down swipe.
    EXPECT_NEAR(manager->swipeDetect->currentSwipe.y, -10.0f / std::sqrt(400.0f * 400 + 100), 1e-4f);
    h.seconds(1.9);
    EXPECT_EQ(text(), "Swipe Down to remove Battery ");
    // The flag turns true only when the battery is out, about 2 s after the swipe; the up swipe
    // that follows relies on it.
    EXPECT_FALSE(manager->swipeDetect->step1);
    h.seconds(0.2);
    EXPECT_NEAR(battery.position().z, -0.125f, 1e-4f);
    EXPECT_TRUE(manager->swipeDetect->step1);
    EXPECT_EQ(text(), "Swipe Up to put Battery In ");

    swipe({640, 200}, {630, 500});
    EXPECT_TRUE(h.logged("up swipe"));
    h.seconds(2.1);
    EXPECT_NEAR(battery.position().z, home, 1e-4f);
    EXPECT_EQ(text(), "Well Done! Avicle");
    h.seconds(2.1);
    EXPECT_TRUE(manager->animator->enabled());
    EXPECT_TRUE(manager->confettiParticle->activeSelf());
    EXPECT_EQ(h.errorCount(), 0);
}

// Each job runs once a visit: the bar that comes back offers only the other job, and the swipes
// of the battery job end with it, so the drags of the propeller job that follows are no swipes.
TEST_F(WorkshopFixture, TheBarOffersOnlyTheJobNotYetDoneAndTheSwipesEndWithTheBattery) {
    click("Canvas/BottomBar/BatteryJob");
    EXPECT_FALSE(manager->batteryJobButton->isInteractable());
    EXPECT_TRUE(manager->propellerJobButton->isInteractable());
    swipe({640, 500}, {640, 200});
    // The battery must be fully out before the next swipe, as an up swipe does not count until
    // then.
    h.seconds(2.1);
    swipe({640, 200}, {640, 500});
    // Checked right after the second swipe, while the battery is still on its way back: detection
    // stops with the gesture, not with the end of the job.
    EXPECT_FALSE(manager->swipeDetect->enabled());
    // Covers both the battery's way back and the pause before the bar returns, about 2 s each.
    h.seconds(4.3);
    ASSERT_EQ(text(), "Well Done! Avicle");
    ASSERT_TRUE(h.find("Canvas/BottomBar")->activeSelf());

    click("Canvas/BottomBar/BatteryJob"); // switched off: the job stays done
    EXPECT_EQ(text(), "Well Done! Avicle");
    EXPECT_TRUE(h.find("Canvas/BottomBar")->activeSelf());

    click("Canvas/BottomBar/PropellerJob");
    EXPECT_EQ(text(), "Select propeller to change.");
    const Node& drone = *manager->Drone;
    const glm::vec3 home = drone.position();
    // A 300 pixel drag straight up, which would read as an up swipe if detection were still on.
    h.pointerDown(0, {60, 200}); // up the bench beside the drone
    h.frame();
    h.pointerMove({60, 500});
    h.frame();
    h.pointerUp(0, {60, 500});
    // Longer than the 2 s the drone needs to turn to a propeller, so a move started by mistake
    // would show in its position.
    h.seconds(2.5);
    EXPECT_EQ(text(), "Select propeller to change.");
    EXPECT_TRUE(near(drone.position(), home));
    // The log is not cleared in this test, so the battery job's own up swipe is in it; a count of
    // 2 would mean the drag was taken for one.
    int ups = 0;
    for (const LogLine& l : h.logLines())
        if (l.text == "up swipe") ++ups;
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(h.errorCount(), 0);
}

// The other battery tests swipe with injected touches; this one uses the pointer instead. Exactly
// one line is expected, so the move and the release must not each count as a swipe.
TEST_F(WorkshopFixture, TheMouseSwipesToo) {
    click("Canvas/BottomBar/BatteryJob");
    h.pointerDown(0, {500, 500});
    h.frame();
    h.pointerMove({520, 300});
    h.frame();
    h.pointerUp(0, {520, 300});
    h.frame();
    int downs = 0;
    for (const LogLine& l : h.logLines())
        if (l.text == "down swipe") ++downs;
    EXPECT_EQ(downs, 1);
}

// Two frames pass after the click before the active scene is read, so the change of scene need not
// happen within the click itself.
TEST_F(WorkshopFixture, TheBackButtonLeadsToTheMenu) {
    click("Canvas/Back");
    h.frames(2);
    EXPECT_EQ(h.engine().activeSceneName(), "Main");
}
