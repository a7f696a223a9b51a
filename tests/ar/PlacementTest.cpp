/*
 * Drives the AR scenes through a test harness and checks where the drone lands, which lesson it
 * carries and when the buttons, sticks and arrow appear. A typical test opens a scene, runs two
 * seconds so that the floor is found, places the drone by a tap or by the spawner's Test(), then
 * inspects the nodes. The chosen lesson travels in a Messenger that outlives scene changes, so it
 * has to exist before the AR scene opens. The drone is reached through the spawner's objPlaced,
 * which stays null until placement.
 */
#include "../app/SceneFixture.h"
#include "app/Messenger.h"
#include "ar/ArArrow.h"
#include "ar/ArArrowActivate.h"
#include "ar/ObjectSpawner.h"
#include "ar/PlacementIndicator.h"
#include "lessons/LFlesson.h"
#include "platform/core/SettingsStore.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace engine;
using namespace avicle;

namespace {

class ARPlacement : public avicle::testing::SceneFixture {
protected:
    ObjectSpawner& spawner() { return get<ObjectSpawner>("ObjectSpawner"); }
    // A messenger as the menu leaves it, with the given lessons chosen.
    Messenger& messenger(std::initializer_list<int> lessons) {
        // The node is marked to be kept on load, so it is still there when the test opens the AR
        // scene after this call. An empty list leaves the lesson flags as they were built, which
        // the tests use as "no lesson chosen". A number other than 1, 2 or 3 sets lesson4.
        Node& n = h.root("Messenger");
        auto* m = n.addComponent<Messenger>();
        h.engine().keepOnLoad(n);
        for (int l : lessons)
            (l == 1 ? m->lesson1 : l == 2 ? m->lesson2 : l == 3 ? m->lesson3 : m->lesson4) = true;
        return *m;
    }
    // Null until something is placed, so tests assert on it before they dereference it.
    Node* placed() { return spawner().objPlaced.get(); }
};

} // namespace

TEST_F(ARPlacement, PlacesOnlyOnceTheFloorIsFoundAndOnlyOnce) {
    open("ARScene");
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_TRUE(at("Canvas/MoveToDetect").activeSelf());
    EXPECT_FALSE(at("Canvas/TapToPlace").activeSelf());
    // A tap before the floor is found must be swallowed: it neither places a drone now nor gets
    // remembered for later.
    tap({640, 360});
    EXPECT_EQ(placed(), nullptr);
    EXPECT_FALSE(get<PlacementIndicator>("PlacementIndicator").markerShown());

    h.seconds(2);
    EXPECT_TRUE(get<PlacementIndicator>("PlacementIndicator").markerShown());
    EXPECT_FALSE(at("Canvas/MoveToDetect").activeSelf());
    EXPECT_TRUE(at("Canvas/TapToPlace").activeSelf()); // now it says how to place the drone
    // Copied by value, because placing the drone removes the indicator from the scene and its
    // position can't be read afterwards.
    const glm::vec3 spot = at("PlacementIndicator").position();
    EXPECT_NEAR(spot.y, 0.0f, 1e-5);
    EXPECT_GT(spot.z, 1.0f);

    // Deliberately away from the middle of the screen: the drone has to land on the marker's spot,
    // not under the finger.
    tap({300, 500});
    ASSERT_NE(placed(), nullptr);
    EXPECT_EQ(h.find("PlacementIndicator"), nullptr);
    EXPECT_NEAR(glm::distance(placed()->position(), spot), 0.0f, 1e-3);
    EXPECT_NEAR(placed()->localScale().x, 0.4f, 1e-6);
    EXPECT_NEAR(placed()->localScale().z, 0.4f, 1e-6);
    EXPECT_FLOAT_EQ(spawner().groundPosition, spot.y);
    EXPECT_EQ(placed()->getComponent<FlightLesson>(), nullptr);
    // The hint is switched off as frames run, so it is only checked after one more.
    h.frame();
    EXPECT_FALSE(at("Canvas/TapToPlace").activeSelf());

    // Comparing node addresses shows that neither a second touch nor the test button replaces the
    // drone; the tag count below would catch an extra one beside it.
    Node* first = placed();
    tap({640, 360});
    spawner().Test();
    h.frame();
    EXPECT_EQ(placed(), first);
    EXPECT_EQ(h.engine().findAllWithTag("Player").size(), 1u);
}

TEST_F(ARPlacement, TheChosenLessonGoesOnTheDroneAndLessonsTwoToFourStartInTheAir) {
    // An empty list means that no lesson runs, and runs is then 0. The lift is measured from the
    // floor: with {2, 3}, lesson 2 wins and the drone starts at ground + 0.5, while {1, 4} gives
    // lesson 1 and stays on the ground.
    struct Case {
        std::initializer_list<int> chosen;
        int runs;
        float lift;
    } cases[] = {
        {{}, 0, 0.0f}, {{1}, 1, 0.0f}, {{2}, 2, 0.5f}, {{3}, 3, 0.5f}, {{4}, 4, 0.5f},
        // Two flags: the lower lesson runs.
        {{2, 3}, 2, 0.5f}, {{1, 4}, 1, 0.0f}, {{3, 4}, 3, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runs);
        // Messengers survive scene changes, so the one from the previous case would still be
        // around with its flags set. They are destroyed at once, before the next one is created,
        // or two could answer for the same case.
        open("Main");
        for (Messenger* m : h.engine().findObjectsOfType<Messenger>(true))
            h.engine().destroyImmediate(&m->node());
        messenger(c.chosen);
        open("ARScene");
        h.seconds(2);
        // Read before the tap, since the indicator is gone once the drone stands.
        const float ground = at("PlacementIndicator").position().y;
        tap({640, 360});
        ASSERT_NE(placed(), nullptr);
        EXPECT_EQ(spawner().lesson(), c.runs);
        EXPECT_NEAR(placed()->position().y, ground + c.lift, 1e-3);
        // Exactly the running lesson's component may be on the drone. For runs = 2 the four
        // lookups give no, yes, no, no; for runs = 0 none is found.
        for (int n = 1; n <= 4; ++n) {
            const bool has = placed()->getComponentByName("LFlesson" + std::to_string(n)) != nullptr;
            EXPECT_EQ(has, n == c.runs) << "LFlesson" << n;
        }
    }
}

TEST_F(ARPlacement, TheDoneButtonMovesOnLessonByLessonAndLeavesAfterTheFourth) {
    Messenger& m = messenger({1});
    // Turns false when the messenger is destroyed, so its end can be checked without touching a
    // dead object.
    Ref<Messenger> kept = &m;
    // Trace labels for where the button leads from lesson n. Slot 0 is a filler, as n starts at 1.
    const char* next[] = {"", "lesson 2", "lesson 3", "lesson 4", "menu"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(next[n]);
        open("ARScene");
        // No drone is placed in this test: the spawner knows its lesson as soon as the scene is
        // open.
        ASSERT_EQ(spawner().lesson(), n);
        spawner().DoneBtn();
        h.frames(2);
        // After the fourth lesson the messenger is gone, so its flags may only be read for the
        // first three.
        if (n < 4) {
            ASSERT_TRUE(kept);
            EXPECT_EQ(scene(), "ARScene");
            // The array counts from 0 and n from 1, so i == n picks the following lesson: after
            // lesson 1, flags[1], which is lesson2, is set and the other three are clear.
            const bool flags[] = {kept->lesson1, kept->lesson2, kept->lesson3, kept->lesson4};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(flags[i], i == n) << "lesson" << i + 1;
        }
    }
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(kept);
}

TEST_F(ARPlacement, WithoutALessonTheDoneButtonDoesNothingAndBackForgetsTheMessenger) {
    Ref<Messenger> kept = &messenger({});
    open("ARScene");
    // With no flag set there is no next lesson: the scene and the messenger both stay. Leaving by
    // the Back button is what ends the messenger, so a later visit starts without an old choice.
    spawner().DoneBtn();
    h.frames(2);
    EXPECT_EQ(scene(), "ARScene");
    EXPECT_TRUE(kept);
    click("Canvas/Back");
    h.frames(1);
    EXPECT_EQ(scene(), "Main");
    EXPECT_FALSE(kept);
}

TEST_F(ARPlacement, TheTestButtonPlacesWithoutATouchAndNamesTheLastButtonMenu) {
    messenger({4});
    open("ARScene");
    h.seconds(2);
    spawner().Test();
    h.frame();
    ASSERT_NE(placed(), nullptr);
    EXPECT_NE(placed()->getComponent<LFlesson4>(), nullptr);
    // groundPosition is the floor's height, not the drone's: lesson 4 lifts the drone by 0.5, yet
    // this stays 0.
    EXPECT_FLOAT_EQ(spawner().groundPosition, 0.0f);
    EXPECT_EQ(get<Text>("DONE/DONE/Panel/Next/Text").text, "MENU");
}

// The mission's fire and call-ship buttons do nothing without a drone: they show once it is placed.
TEST_F(ARPlacement, TheMissionsButtonsShowOnceTheDroneIsPlaced) {
    open("ARScene 1");
    h.seconds(2);
    for (const char* button : {"Canvas/FireButton", "Canvas/CallShip"})
        EXPECT_FALSE(at(button).activeSelf()) << button;
    tap({640, 360});
    ASSERT_NE(placed(), nullptr);
    // The buttons follow the placement as frames run, so one frame has to pass before they are
    // checked.
    h.frame();
    for (const char* button : {"Canvas/FireButton", "Canvas/CallShip"})
        EXPECT_TRUE(at(button).activeSelf()) << button;
}

// Before the drone is placed the sticks fly nothing: in both scenes and with every layout they
// come up with the drone, placed by a touch or by the test button, and show the chosen layout;
// a lesson still keeps only its own stick.
TEST_F(ARPlacement, TheSticksShowOnceTheDroneIsPlacedInTheChosenLayout) {
    const std::string panel = "Stik-Rig/Stik-Canvas/Stik-Panel";
    // The names in shown and hidden are children of the stick panel. A lesson of 0 means that no
    // messenger is created for the case.
    struct Case {
        const char* scene;
        int mode;
        bool byTouch;
        int lesson;
        std::vector<std::string> shown, hidden;
    } cases[] = {
        {"ARScene", 1, true, 0, {"Joystick-Left", "Joystick-Right"}, {"LeftButtons", "Joystick-Left1"}},
        {"ARScene 1", 1, true, 0, {"Joystick-Left", "Joystick-Right"}, {"LeftButtons"}},
        {"ARScene", 2, false, 0, {"Joystick-Left1", "Joystick-Right1"}, {"Joystick-Left", "LeftButtons"}},
        {"ARScene 1", 3, true, 0, {"LeftButtons", "RightButtons"}, {"Joystick-Left", "LeftButtons1"}},
        {"ARScene", 4, true, 0, {"LeftButtons1", "RightButtons1"}, {"Joystick-Right", "RightButtons"}},
        // Lesson 3 flies with the right stick only.
        {"ARScene", 1, true, 3, {"Joystick-Right"}, {"Joystick-Left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " in mode " + std::to_string(c.mode) + (c.byTouch ? " by touch" : " by the test button") +
                     (c.lesson ? ", lesson " + std::to_string(c.lesson) : std::string()));
        open("Main");
        for (Messenger* m : h.engine().findObjectsOfType<Messenger>(true))
            h.engine().destroyImmediate(&m->node());
        if (c.lesson) messenger({c.lesson});
        // Stored before the scene opens, so that the layout is already chosen when the sticks are
        // set up.
        Settings::setInt("controllerMode", c.mode);
        open(c.scene);
        h.seconds(2);
        ASSERT_TRUE(get<PlacementIndicator>("PlacementIndicator").markerShown());
        // The hint that says where to tap has the screen to itself.
        EXPECT_TRUE(at("Canvas/TapToPlace").activeInHierarchy());
        // Checked through the hierarchy, because a stick can be active itself and still be
        // invisible under a parent that is off.
        EXPECT_FALSE(at(panel).activeInHierarchy()) << "before the drone is placed";
        if (c.byTouch)
            tap({640, 360});
        else
            spawner().Test();
        ASSERT_NE(placed(), nullptr);
        // Test() runs no frame here, so in that case the panel must already be on when the call
        // returns.
        EXPECT_TRUE(at(panel).activeInHierarchy()) << "once the drone is placed";
        h.frame();
        EXPECT_FALSE(at("Canvas/TapToPlace").activeInHierarchy());
        for (const std::string& name : c.shown)
            EXPECT_TRUE(at(panel + "/" + name).activeInHierarchy()) << name;
        for (const std::string& name : c.hidden)
            EXPECT_FALSE(at(panel + "/" + name).activeInHierarchy()) << name;
    }
}

TEST_F(ARPlacement, TheArrowShowsExactlyWhileTheDroneIsOutOfView) {
    open("ARScene");
    h.seconds(2);
    tap({640, 360});
    ASSERT_NE(placed(), nullptr);
    Node& arrow = at("Arrow");
    // The watcher sits on the drone, not on the arrow, so it goes on running while the arrow's
    // node is switched off.
    auto& watcher = *placed()->getComponent<ArArrowActivate>();
    EXPECT_EQ(get<ArArrow>("Arrow").target.get(), placed());
    EXPECT_TRUE(get<ArArrow>("Arrow").canFind);
    EXPECT_TRUE(watcher.enabled());
    EXPECT_FALSE(arrow.activeSelf());

    Camera& cam = get<Camera>("AR Camera");
    const glm::vec3 eye = cam.node().position();
    // Positions are relative to the camera's own place and direction, so the cases hold wherever
    // the scene puts it.
    struct Case {
        const char* where;
        glm::vec3 at;
        bool arrow;
    } cases[] = {
        {"before the camera", eye + cam.node().forward() * 3.0f, false},
        {"behind the camera", eye - cam.node().forward() * 2.0f, true},
        {"far above", eye + glm::vec3(0, 6, 2), true},
        {"far to the right", eye + glm::vec3(9, -1, 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        placed()->setPosition(c.at);
        h.frame();
        EXPECT_EQ(arrow.activeSelf(), c.arrow);
    }

    // Just outside the left edge of the view (the far corner of the body's box reaches where the
    // view is wider), then with a sliver of the body inside it.
    const glm::vec3 ahead = eye + cam.node().forward() * 3.0f;
    // At distance d the view is d * tan(fov / 2) high on each side of its middle, and the aspect
    // ratio turns that into width. With a field of view of 60 degrees and an aspect of 16:9, a
    // distance of 3 gives 3 * 0.577 * 1.778, about 3.08.
    const float halfWidth = 3.0f * std::tan(glm::radians(cam.fieldOfView / 2)) * cam.aspect();
    // The 0.4 is the scale the drone is placed at, so half the body is 0.12 wide in the world.
    const float bodyHalf = 0.3f * 0.4f;
    // The centre is 0.42 past the edge, which leaves the body's near side 0.3 outside the view.
    // The second position has its centre only 0.07 past the edge, so 0.05 of the body reaches in
    // and the arrow must go.
    placed()->setPosition(ahead - cam.node().right() * (halfWidth + bodyHalf + 0.3f));
    h.frame();
    EXPECT_TRUE(arrow.activeSelf());
    placed()->setPosition(ahead - cam.node().right() * (halfWidth + bodyHalf - 0.05f));
    h.frame();
    EXPECT_FALSE(arrow.activeSelf());
}

// Wherever the drone went, the arrow's pointed head lies on the drone's side of its shaft, and
// the head is wider than the shaft: an arrow, not a stick with a ball on it.
TEST_F(ARPlacement, TheArrowsPointedHeadLeadsTowardsTheDrone) {
    open("ARScene");
    h.seconds(2);
    tap({640, 360});
    ASSERT_NE(placed(), nullptr);
    Node& arrow = at("Arrow");
    const MeshRenderer& head = get<MeshRenderer>("AR Camera/Arrow/ArrowModel/Head");
    const MeshRenderer& shaft = get<MeshRenderer>("AR Camera/Arrow/ArrowModel/Shaft");
    EXPECT_EQ(head.mesh, PrimitiveMesh::Cone);
    EXPECT_GT(head.node().localScale().x, 2.0f * shaft.node().localScale().x);
    const glm::vec3 places[] = {{3, 1, 1}, {-3, 1.5f, 0.5f}, {0, 4, 2}, {0, 1, -2}, {0, 0.2f, 0.3f}};
    for (const glm::vec3& p : places) {
        SCOPED_TRACE(p.x);
        placed()->setPosition(p);
        h.frames(2); // shown on the first, turned on the next
        ASSERT_TRUE(arrow.activeSelf());
        // Taken after the frames have run, from where the arrow is now, since that is the line it
        // should have turned to.
        const glm::vec3 toDrone = glm::normalize(placed()->position() - arrow.position());
        // The cone's point is its local +y end.
        const glm::vec3 tip = head.node().transformPoint({0, 1, 0});
        // The shaft's ends are at local y of +1 and -1; front is the end next to the head.
        const glm::vec3 front = shaft.node().transformPoint({0, 1, 0});
        const glm::vec3 tail = shaft.node().transformPoint({0, -1, 0});
        // A dot product of 0.999 between unit vectors allows about 2.6 degrees between the arrow
        // and the line to the drone.
        EXPECT_GT(glm::dot(glm::normalize(tip - tail), toDrone), 0.999f);
        // The point is the arrow's end nearest the drone, past the shaft.
        EXPECT_GT(glm::dot(tip - front, toDrone), 0.0f);
        // The direction check alone uses only the tip and the tail; this one makes sure that the
        // shaft itself is not built back to front.
        EXPECT_GT(glm::dot(front - tail, toDrone), 0.0f);
    }
}

TEST_F(ARPlacement, TheArrowWatcherSwitchesItselfOffOutsideTheARScenes) {
    open("FlightTest");
    // Created straight from its template, without a spawner, so the watcher has to be added by
    // hand and finds itself in a scene that is not an AR one.
    Node& drone = h.engine().instantiate(*h.engine().resources().loadTemplate("Drones/Drone"));
    auto* watcher = drone.addComponent<ArArrowActivate>();
    h.frames(2);
    EXPECT_FALSE(watcher->enabled());
}
