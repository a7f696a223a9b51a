/*
 * Places the drone once and ties the lessons, the tutorial and the mission to that moment. Awake
 * switches the mission off, Start takes the chosen lesson from the Messenger, and Update waits for
 * a touch or click while the placement marker is shown. place() then makes the drone, and
 * objPlaced bars a second one. DoneBtn and Backbtn lead out by updating or destroying the
 * Messenger before they load a scene.
 */
#include "ar/ObjectSpawner.h"

#include "app/Messenger.h"
#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ArMissionManager.h"
#include "ar/PlacementIndicator.h"
#include "lessons/LFlesson.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void ObjectSpawner::reflect(Reflector& r) {
    r.ref("PlacementIndicator", PlacementIndicator);
    r.ref("objectSpawan", objectSpawan);
    r.ref("objPlaced", objPlaced);
    r.field("lesson1", lesson1);
    r.field("lesson2", lesson2);
    r.field("lesson3", lesson3);
    r.field("lesson4", lesson4);
    r.ref("messenger", messenger);
    r.ref("lesson4DonebtnText", lesson4DonebtnText);
    r.field("groundPosition", groundPosition);
    r.ref("missionManager", missionManager);
    r.ref("arDroneInvasionTutorial", arDroneInvasionTutorial);
    r.ref("placeHint", placeHint);
    r.field("placedControls", placedControls);
    r.method("Backbtn", &ObjectSpawner::Backbtn);
    r.method("DoneBtn", &ObjectSpawner::DoneBtn);
    r.method("OpenScene", &ObjectSpawner::OpenScene);
    r.method("Test", &ObjectSpawner::Test);
}

void ObjectSpawner::Awake() {
    // The mission waits for the tutorial, which starts once the drone is placed.
    missionManager = engine().findObjectOfType<ArMissionManager>(true);
    // The last step of the tutorial switches this node on again.
    if (missionManager) missionManager->node().setActive(false);
}

void ObjectSpawner::Start() {
    arDroneInvasionTutorial = engine().findObjectOfType<ArDroneInvasionTutorial>(true);
    // A member of the same name hides the class here, so the type needs its namespace.
    PlacementIndicator = engine().findObjectOfType<avicle::PlacementIndicator>();
    messenger = engine().findObjectOfType<Messenger>(true);
    if (!messenger) return;
    // Only one lesson runs: the lowest one chosen.
    if (messenger->lesson1)
        lesson1 = true;
    else if (messenger->lesson2)
        lesson2 = true;
    else if (messenger->lesson3)
        lesson3 = true;
    else if (messenger->lesson4)
        lesson4 = true;
}

// Gives the lowest lesson set, 1 to 4, or 0 for none, in which case place() adds no lesson.
int ObjectSpawner::lesson() const {
    return lesson1 ? 1 : lesson2 ? 2 : lesson3 ? 3 : lesson4 ? 4 : 0;
}

void ObjectSpawner::Update() {
    if (placeHint) placeHint->setActive(!objPlaced && PlacementIndicator && PlacementIndicator->markerShown());
    showPlacedControls();
    if (!PlacementIndicator || !PlacementIndicator->markerShown()) return;
    // A finger on the phone; on a desktop the primary button's click stands for it.
    const bool touchBegan = Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began;
    // The mouse counts only while there are no touches, so a click reported along with a finger
    // does not place by itself.
    const bool clicked = Input::touchCount() == 0 && Input::getMouseButtonDown(0);
    if (touchBegan || clicked) place(true);
}

// Keeps the controls in step with objPlaced, and touches only those whose state differs.
void ObjectSpawner::showPlacedControls() {
    for (const Ref<Node>& control : placedControls)
        if (control && control->activeSelf() != bool(objPlaced)) control->setActive(bool(objPlaced));
}

// Places without a touch, even while the marker is not shown. groundPosition stays as it was and
// the tutorial is not started.
void ObjectSpawner::Test() {
    if (!PlacementIndicator || !objectSpawan) return;
    place(false);
}

// PlacementIndicator must not be null here; both callers check it first.
void ObjectSpawner::place(bool byTouch) {
    // One drone: the indicator goes at the end of this frame, and nothing places after it.
    if (!objectSpawan || objPlaced) return;
    Node& marker = PlacementIndicator->node();
    Node& drone = instantiate(*objectSpawan, marker.position(), marker.rotation());
    drone.setLocalScale(glm::vec3(kPlacedScale));
    objPlaced = &drone;
    if (byTouch) {
        // dropMarker reads this height, so ships land on the level where the drone was placed.
        groundPosition = marker.position().y;
        if (arDroneInvasionTutorial) arDroneInvasionTutorial->node().setActive(true);
    }
    if (const int n = lesson(); n != 0) {
        // Lessons 2 to 4 begin with the drone raised by kLessonLift; in lesson 1, or with none, it
        // begins at the marker.
        if (n >= 2) drone.setPosition(marker.position() + glm::vec3(0.0f, kLessonLift, 0.0f));
        addLesson(drone, n);
        // After the last lesson the passed panel's button leads back to the menu.
        if (n == 4 && lesson4DonebtnText) lesson4DonebtnText->setText("MENU");
    }
    // The sticks and buttons come up with the drone, not a frame after it.
    showPlacedControls();
    // The marker's position is read above, so its node goes last.
    engine::destroy(&marker);
}

void ObjectSpawner::Backbtn() {
    if (messenger) engine::destroy(&messenger->node());
    SceneManager::loadScene("Main");
}

void ObjectSpawner::DoneBtn() {
    if (!messenger) return;
    Messenger& m = *messenger;
    if (lesson4) {
        m.lesson4 = false;
        engine::destroy(&m.node());
        SceneManager::loadScene("Main");
        return;
    }
    // Entry n - 1 is the lesson just done and entry n the next: after lesson 2, entry 1 is cleared
    // and entry 2, lesson 3, is set. Lesson 4 has returned above, so n is at most 3 and entry n
    // exists.
    bool* flags[] = {&m.lesson1, &m.lesson2, &m.lesson3, &m.lesson4};
    const int n = lesson();
    if (n == 0) return;
    *flags[n - 1] = false;
    *flags[n] = true;
    // The Start of the newly loaded scene's spawner reads the flags and takes up the next lesson.
    SceneManager::loadScene("ARScene");
}

void ObjectSpawner::OpenScene(std::string sceneName) {
    SceneManager::loadScene(sceneName);
}

} // namespace avicle
