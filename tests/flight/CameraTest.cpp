#include "platform/render/Camera.h"

#include "FlightFixture.h"
#include "flight/CameraController.h"
#include "flight/CameraZoomPinch.h"
#include "flight/DroneCamera.h"
#include "flight/UIEditorScript.h"
#include "platform/input/InputSystem.h"

using namespace engine;
using namespace avicle;

namespace {

// A race scene of our own: `drones` drones in a row, the chase camera and its two button sets.
class ChaseCamera : public ::testing::Test {
protected:
    void SetUp() override { registerAll(); }
    // The drones hover at `height`; the camera starts at `cameraAt` (the origin unless a scene
    // places it).
    void load(int drones, float height = 10.0f, glm::vec3 cameraAt = glm::vec3(0.0f)) {
        scenes.add("moonScene", [drones, height, cameraAt](Scene& s) {
            Engine& e = s.engine();
            for (int i = 0; i < drones; ++i) {
                Node& d = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
                d.setName("Drone" + std::to_string(i));
                d.setPosition({i * 5.0f, height, 0.0f});
            }
            Node& canvas = s.createNode("Canvas");
            Node& select = canvas.addChild("Select");
            Node& exit = canvas.addChild("Exit");
            Node& laps = canvas.addChild("LapTime");
            Node& cam = s.createNode("Main Camera");
            cam.setPosition(cameraAt);
            cam.setTag("MainCamera");
            cam.addComponent<Camera>();
            auto* chase = cam.addComponent<DroneCamera>();
            chase->canvasSelectButtons = {&select};
            chase->canvasExitButtons = {&exit};
            chase->canvasTimeTrack = &laps;
            cam.addComponent<UIEditorScript>();
        });
        h.loadScene("moonScene");
        h.frame();
        chase = h.find("Main Camera")->getComponent<DroneCamera>();
    }
    bool shown(const char* path) { return h.find(path)->activeSelf(); }
    // The chase view stands upright and looks down at the drone, never up into the sky.
    void expectUprightFor(int frames) {
        const Node& cam = chase->node();
        for (int frame = 0; frame < frames; ++frame) {
            h.frame();
            const glm::vec3 up = cam.rotation() * glm::vec3(0, 1, 0);
            const glm::vec3 forward = cam.rotation() * glm::vec3(0, 0, 1);
            EXPECT_GT(up.y, 0.9f) << "frame " << frame;
            EXPECT_LE(forward.y, 0.0f) << "frame " << frame;
        }
    }

    SceneRegistry scenes;
    engine::testing::Harness h{{.scenes = &scenes}};
    DroneCamera* chase = nullptr;
};

} // namespace

TEST_F(ChaseCamera, OneDroneIsPickedWithinAFrameAndNoChooserShows) {
    load(1);
    h.frame();
    EXPECT_TRUE(chase->pickedMyDrone);
    EXPECT_EQ(chase->ourDrone.get(), h.find("Drone0"));
    EXPECT_FALSE(shown("Canvas/Select"));
    EXPECT_FALSE(shown("Canvas/Exit"));
    EXPECT_FALSE(shown("Canvas/LapTime")); // no track manager in this scene
    // The picked drone takes the keys.
    h.keyDown(KeyCode::W);
    h.seconds(1);
    EXPECT_GT(h.find("Drone0")->position().z, 1.0f);
}

TEST_F(ChaseCamera, BrowsingWrapsAroundAndSelectHidesTheOthers) {
    load(3);
    EXPECT_FALSE(chase->pickedMyDrone);
    EXPECT_EQ(chase->ourDrone.get(), h.find("Drone0"));
    h.frame();
    EXPECT_TRUE(shown("Canvas/Select"));
    EXPECT_FALSE(shown("Canvas/Exit"));

    chase->PressedLeft();
    EXPECT_EQ(chase->counterToControl, 2);
    chase->PressedRight();
    EXPECT_EQ(chase->counterToControl, 0);
    h.keyDown(KeyCode::RightArrow); // browsing by key
    h.frame();
    h.keyUp(KeyCode::RightArrow);
    EXPECT_EQ(chase->counterToControl, 1);

    // Nothing is picked yet: no drone takes the keys.
    h.keyDown(KeyCode::W);
    h.frames(3);
    for (const char* d : {"Drone0", "Drone1", "Drone2"})
        EXPECT_FALSE(h.find(d)->getComponent<DroneMovement>()->W);
    h.keyUp(KeyCode::W);

    h.keyDown(KeyCode::Return);
    h.frame();
    h.keyUp(KeyCode::Return);
    EXPECT_TRUE(chase->pickedMyDrone);
    EXPECT_EQ(chase->ourDrone.get(), h.find("Drone1"));
    EXPECT_FALSE(h.find("Drone0")->activeSelf());
    EXPECT_TRUE(h.find("Drone1")->activeSelf());
    EXPECT_FALSE(h.find("Drone2")->activeSelf());
    h.frame();
    EXPECT_FALSE(shown("Canvas/Select"));
    EXPECT_TRUE(shown("Canvas/Exit"));

    chase->ReturnToPick();
    h.frame();
    EXPECT_FALSE(chase->pickedMyDrone);
    EXPECT_FALSE(h.find("Drone0")->activeSelf()); // the others stay hidden
    EXPECT_TRUE(shown("Canvas/Select"));
}

TEST_F(ChaseCamera, ThirdPersonFollowsBehindTheDrone) {
    load(1);
    h.seconds(3);
    Node& drone = *h.find("Drone0");
    Node& cam = *h.find("Main Camera");
    const glm::vec3 behind = drone.transformPoint({0, 2, -4});
    EXPECT_LT(glm::distance(cam.position(), behind), 0.05f);
    EXPECT_NEAR(cam.eulerAngles().x, 14.0f, 0.5f);
    EXPECT_FLOAT_EQ(cam.getComponent<Camera>()->fieldOfView, 60.0f);

    // Scrolling brings the camera closer and lower; the wheel is read in the physics step.
    h.setFrameTime(0.02);
    h.input().injectScroll({0, 10});
    h.frames(2);
    EXPECT_FLOAT_EQ(chase->zScrollValue, 1.0f);
    EXPECT_FLOAT_EQ(chase->yScrollValue, -0.5f);
}

TEST_F(ChaseCamera, FirstPersonRidesInsideTheAnimatedModel) {
    load(1);
    h.frame();
    Node& drone = *h.find("Drone0");
    const DroneMovement& m = *drone.getComponent<DroneMovement>();
    ASSERT_TRUE(m.animatedModel); // the template's own animator
    EXPECT_EQ(&m.animatedModel->node(), m.droneObject->find("AnimatedModel"));
    chase->FPS = true;
    chase->positionInsideDrone = {0, 0.1f, 0.2f};
    h.frame();
    Node& cam = *h.find("Drone0/Model/AnimatedModel/Main Camera");
    EXPECT_EQ(cam.localPosition(), glm::vec3(0, 0.1f, 0.2f));
    EXPECT_FLOAT_EQ(cam.getComponent<Camera>()->fieldOfView, 90.0f);
    // It tilts with the model as the drone flies forward.
    h.keyDown(KeyCode::W);
    h.seconds(1);
    EXPECT_NEAR(cam.eulerAngles().x, m.tiltAmountForward, 0.5f);
    EXPECT_GT(m.tiltAmountForward, 15.0f);
    h.keyUp(KeyCode::W);
    chase->FPS = false;
    h.frame();
    EXPECT_EQ(h.find("Main Camera")->parent(), nullptr);
}

// The view tilts with the camera's climb since the step before; that climb is counted from the
// camera's own height, wherever the scene lies and whenever the view comes back behind the drone.
TEST_F(ChaseCamera, TheTiltCountsOnlyTheCamerasOwnClimb) {
    // A scene high above the origin, its camera placed behind the drone.
    load(1, 130.0f, {0.0f, 132.0f, -4.0f});
    expectUprightFor(30);
    EXPECT_NEAR(chase->cameraYVelocity, 0.0f, 1.0f);

    // A climb flown in first person is no climb of the chase view once it is back.
    chase->FPS = true;
    h.frame();
    ASSERT_NE(chase->node().parent(), nullptr);
    h.keyDown(KeyCode::I);
    h.seconds(6);
    h.keyUp(KeyCode::I);
    ASSERT_GT(h.find("Drone0")->position().y, 140.0f);
    chase->FPS = false;
    expectUprightFor(30);
}

TEST(PinchZoom, ClosingFingersWidenTheViewWithinLimits) {
    engine::testing::Harness h;
    Node& n = h.root("Camera");
    auto* cam = n.addComponent<Camera>();
    auto* pinch = n.addComponent<CameraZoomPinch>();
    pinch->selectedCamera = cam;
    struct Case {
        const char* what;
        float fovBefore;
        float move; // each finger towards the other (+) or away (−), pixels per frame
        float fovAfter;
    } cases[] = {
        {"closing by more than 4 px widens by 4", 60, 3, 64},
        {"opening narrows by 4", 60, -3, 56},
        {"never wider than 90", 88, 3, 90},
        {"never narrower than 15", 17, -3, 15},
        {"too slow does nothing", 60, 0.04f, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cam->fieldOfView = c.fovBefore;
        h.input().injectTouch(1, TouchPhase::Began, {100, 100});
        h.input().injectTouch(2, TouchPhase::Began, {300, 100});
        h.frame();
        h.input().injectTouch(1, TouchPhase::Moved, {100 + c.move, 100});
        h.input().injectTouch(2, TouchPhase::Moved, {300 - c.move, 100});
        h.frame();
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.fovAfter);
        h.input().injectTouch(1, TouchPhase::Ended, {100, 100});
        h.input().injectTouch(2, TouchPhase::Ended, {300, 100});
        h.frames(2);
    }
}

TEST(FollowCamera, KeepsItsStartingOffset) {
    engine::testing::Harness h;
    Node& target = h.root("Target");
    Node& cam = h.root("Camera");
    cam.setPosition({0, 3, -6});
    auto* follow = cam.addComponent<CameraController>();
    follow->Target = &target;
    follow->camTransform = &cam;
    h.frame();
    EXPECT_EQ(follow->Offset, glm::vec3(0, 3, -6));
    target.setPosition({10, 0, 0});
    h.seconds(3);
    EXPECT_LT(glm::distance(cam.position(), glm::vec3(10, 3, -6)), 0.01f);
}

TEST_F(ChaseCamera, WheelAndPointerCountOnceAtAnyFrameRate) {
    load(1);
    h.frame();
    chase->freeMouseMovement = true;
    // Faster than the physics steps (frames without a step) and slower (frames with several).
    const double frameTimes[] = {1.0 / 144.0, 1.0 / 60.0, 1.0 / 50.0, 1.0 / 30.0, 1.0 / 12.0};
    for (double dt : frameTimes) {
        SCOPED_TRACE(dt);
        h.setFrameTime(dt);
        chase->zScrollValue = chase->yScrollValue = 0.0f;
        chase->mouseYwanted = chase->mouseXwanted = 0.0f;
        glm::vec2 pointer{400, 300};
        h.pointerMove(pointer);
        h.seconds(0.1); // the jump to the start point is taken by a physics step
        h.frames(2);
        chase->mouseYwanted = chase->mouseXwanted = 0.0f;
        const int notches = 25;
        for (int i = 0; i < notches; ++i) {
            h.input().injectScroll({0, 1});
            pointer += glm::vec2(5, -2);
            h.pointerMove(pointer);
            h.frame();
        }
        h.seconds(0.1); // everything gathered reaches a physics step
        h.frames(2);
        // A notch is 0.1 on the wheel axis; a pixel 0.1 on the pointer axes, turned per step by
        // the axis × step time × sensitivity.
        EXPECT_NEAR(chase->zScrollValue, notches * 0.1f, 1e-4f);
        EXPECT_NEAR(chase->yScrollValue, notches * 0.1f * -0.5f, 1e-4f);
        EXPECT_NEAR(chase->mouseYwanted, notches * 0.5f * 0.02f * 10.0f, 1e-4f);
        EXPECT_NEAR(chase->mouseXwanted, -(notches * -0.2f * 0.02f * 10.0f), 1e-4f);
    }
}
