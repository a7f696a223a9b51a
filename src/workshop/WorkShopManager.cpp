/*
 * Runs the two repair jobs as chains of steps, where a finished tween, a button, the slider or a
 * swipe sets off the next. The propeller job goes from a tapped sensor to the removal tool, the
 * slider, the release and the drag into the tray; the battery job goes through two swipes. The
 * battery job ends by calling `OrignalPos`, which brings the drone home and leads to the spinning
 * propellers and confetti. References are tested before use, so a missing part skips its action,
 * and with it any step that waits for its tween.
 */
#include "workshop/WorkShopManager.h"

#include "flight/DragObject.h"
#include "flight/ElisaScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "workshop/SwipeDetect.h"

#include <array>

namespace avicle {

using namespace engine;

namespace {

// One row per corner, found by the name of the tapped sensor node.
struct PropellerRow {
    const char* sensor;
    const char* logLine;
    glm::vec3 dronePosition, droneRotation;
    // Position, then Euler angles, the layout `poseOf` reads. The heights near 0.52 fit a drone at
    // 0.4 whose chosen motor, about 0.127 from the centre, points up.
    std::array<float, 6> tool;
    // Same layout. The left-hand rows also turn the drone by 90 or -90 degrees, which brings their
    // propeller round to the right, where the tray arrives: FrontLeft at (-0.09, 0.09) in x and z
    // ends at (0.09, 0.09).
    std::array<float, 6> release;
    Ref<Node> WorkShopManager::*propeller;
    Ref<Node> WorkShopManager::*cap;
};

// What a tap on each sensor sets going: the drone turns so that the propeller faces the tool,
// the tool's pose for it, and the pose the drone takes to let the propeller go.
const PropellerRow kRows[] = {
    {"RearRightSensor",
     "RightRear",
     {0, 0.4f, -0.07f},
     {45, 90, 90},
     {0.0105f, 0.5219f, -0.02f, 0, 0, 0},
     {-0.1f, 0.25f, 0.05f, 0, 0, 0},
     &WorkShopManager::rRightProp,
     &WorkShopManager::rRightCap},
    {"FrontRightSensor",
     "Front Right",
     {0, 0.4f, -0.07f},
     {-45, 90, 90},
     {-0.0024f, 0.5158f, -0.02f, 0, 0, 0},
     {-0.1f, 0.25f, -0.1f, 0, 0, 0},
     &WorkShopManager::fRightProp,
     &WorkShopManager::fRightCap},
    {"FrontLeftSensor",
     "Front left",
     {0, 0.4f, -0.07f},
     {-135, 90, 90},
     {0.0195f, 0.5156f, -0.02f, 0, 0, 0},
     {-0.1f, 0.25f, -0.1f, 0, 90, 0},
     &WorkShopManager::fLeftProp,
     &WorkShopManager::fLeftCap},
    {"RearLeftSensor",
     "Rear left",
     {0, 0.4f, -0.07f},
     {135, 90, 90},
     {0.0043f, 0.5232f, -0.02f, 0, 0, 0},
     {-0.1f, 0.25f, 0.05f, 0, -90, 0},
     &WorkShopManager::rLeftProp,
     &WorkShopManager::rLeftCap},
};

// The first six entries of a pose list: position, then Euler angles.
bool poseOf(const std::vector<float>& list, glm::vec3& position, glm::vec3& euler) {
    // A shorter list leaves both outputs unset, so callers must test the result before using them.
    if (list.size() < 6) return false;
    position = {list[0], list[1], list[2]};
    euler = {list[3], list[4], list[5]};
    return true;
}

} // namespace

void WorkShopManager::reflect(Reflector& r) {
    r.field("PositionsList", PositionsList);
    r.field("PropRemovePositionsList", PropRemovePositionsList);
    r.field("doOnce", doOnce);
    r.field("batteryZpos", batteryZpos);
    r.field("prevSlidrValue", prevSlidrValue);
    r.field("propUpPos", propUpPos);
    r.ref("animator", animator);
    r.ref("swipeDetect", swipeDetect);
    r.ref("Drone", Drone);
    r.ref("PropellerRemovalbtn", PropellerRemovalbtn);
    r.ref("RemovalTool", RemovalTool);
    r.ref("Battery", Battery);
    r.ref("fRightProp", fRightProp);
    r.ref("rRightProp", rRightProp);
    r.ref("fLeftProp", fLeftProp);
    r.ref("rLeftProp", rLeftProp);
    r.ref("fRightCap", fRightCap);
    r.ref("rRightCap", rRightCap);
    r.ref("fLeftCap", fLeftCap);
    r.ref("rLeftCap", rLeftCap);
    r.ref("fRightSensor", fRightSensor);
    r.ref("rRightSensor", rRightSensor);
    r.ref("fLeftSensor", fLeftSensor);
    r.ref("rLeftSensor", rLeftSensor);
    r.ref("Tray", Tray);
    r.ref("confettiParticle", confettiParticle);
    r.ref("bottomBar", bottomBar);
    r.ref("propellerJobButton", propellerJobButton);
    r.ref("batteryJobButton", batteryJobButton);
    r.ref("activePropeller", activePropeller);
    r.ref("activeCap", activeCap);
    r.ref("TopText", TopText);
    r.ref("slider", slider);
    // Buttons, the slider and other callers find methods by these strings, so the spelling must
    // stay the same as in WorkshopScene.cpp, "ChnagePropeller" included.
    r.method("ChnagePropeller", &WorkShopManager::ChnagePropeller);
    r.method("ChangeBattery", &WorkShopManager::ChangeBattery);
    r.method("ShowToolBtn", &WorkShopManager::ShowToolBtn);
    r.method("SliderChangeValue", &WorkShopManager::SliderChangeValue);
    r.method("SwitchScene", &WorkShopManager::SwitchScene);
    r.method("MoveBatteryOut", &WorkShopManager::MoveBatteryOut);
    r.method("MoveBatteryIn", &WorkShopManager::MoveBatteryIn);
    r.method("OrignalPos", &WorkShopManager::OrignalPos);
    r.method("DeactiveSensors", &WorkShopManager::DeactiveSensors);
    r.method("ShowSlider", &WorkShopManager::ShowSlider);
    r.method("ChangeTrayPos", &WorkShopManager::ChangeTrayPos);
    r.method("BatteryStep2", &WorkShopManager::BatteryStep2);
    r.method("RotatePropeller", &WorkShopManager::RotatePropeller);
}

void WorkShopManager::Awake() {
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
}

void WorkShopManager::Start() {
    // Sensors stay hidden until the propeller job starts, so a tap on the drone before that
    // chooses nothing.
    showSensors(false);
}

void WorkShopManager::showSensors(bool shown) {
    for (Ref<Node>* sensor : {&fRightSensor, &rRightSensor, &fLeftSensor, &rLeftSensor})
        if (*sensor) (*sensor)->setActive(shown);
}

void WorkShopManager::setText(const std::string& text) {
    if (TopText) TopText->text = text;
}

// --- the propeller job -------------------------------------------------------------------------

void WorkShopManager::ChnagePropeller() {
    // The button is not enabled again here, so the job runs once per visit to the scene.
    if (propellerJobButton) propellerJobButton->setInteractable(false);
    showSensors(true);
    setText("Select propeller to change.");
}

void WorkShopManager::Update() {
    if (!Input::getMouseButtonDown(0)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const glm::vec3 p = Input::mousePosition();
    RaycastHit hit;
    // Taps on nothing, or on anything but a sensor, are ignored.
    if (!Physics::raycast(camera->screenPointToRay({p.x, p.y}), hit) || !hit.node) return;
    choosePropeller(hit.node->name());
}

void WorkShopManager::choosePropeller(const std::string& sensorName) {
    for (const PropellerRow& row : kRows) {
        if (sensorName != row.sensor) continue;
        Debug::log(row.logLine);
        // Hidden at once, so that a second tap cannot choose another corner while the drone is
        // turning.
        showSensors(false);
        if (Drone) {
            Tween::move(*Drone, row.dronePosition, 2.0f);
            // The move and the turn both take 2 s, so the end of the turn stands for both.
            Tween::rotate(*Drone, row.droneRotation, 2.0f).onComplete([this] { DeactiveSensors(); });
        }
        // Kept until the tool button and the release need them. `poseOf` reads only the first six
        // entries, so each list is cleared after use; otherwise an old pose would hide a new one.
        PositionsList.insert(PositionsList.end(), row.tool.begin(), row.tool.end());
        PropRemovePositionsList.insert(PropRemovePositionsList.end(), row.release.begin(), row.release.end());
        activePropeller = this->*row.propeller;
        activeCap = this->*row.cap;
        return;
    }
}

void WorkShopManager::DeactiveSensors() {
    if (PropellerRemovalbtn) PropellerRemovalbtn->setActive(true);
    setText("Press Propeller Removal Button");
}

void WorkShopManager::ShowToolBtn() {
    glm::vec3 position, euler;
    // Before a propeller is chosen there is no pose for the tool.
    if (!poseOf(PositionsList, position, euler)) return;
    if (RemovalTool) {
        Tween::move(*RemovalTool, position, 1.0f);
        // The slider appears only once the tool has arrived, so the propeller cannot be loosened
        // before.
        Tween::rotate(*RemovalTool, euler, 1.0f).onComplete([this] { ShowSlider(); });
    }
    PositionsList.clear();
    // The button has done its work: pressed again it would have nothing to bring.
    if (PropellerRemovalbtn) PropellerRemovalbtn->setActive(false);
    setText("Move Slider to Deattach Propeller");
}

void WorkShopManager::ShowSlider() {
    if (slider) slider->node().setActive(true);
}

void WorkShopManager::SliderChangeValue(float v) {
    // The propeller and its cap rise or sink a little with every move of the slider.
    const float step = v / 10000.0f + 0.0001f;
    const float change = v > prevSlidrValue ? step : v < prevSlidrValue ? -step : 0.0f;
    for (Ref<Node>* part : {&activePropeller, &activeCap}) {
        if (!*part) continue;
        // The local height is used because the drone is turned on its side here: local y still
        // runs along the propeller's axis, while world y would not.
        glm::vec3 p = (*part)->localPosition();
        p.y += change;
        (*part)->setLocalPosition(p);
    }
    prevSlidrValue = v;
    // `doOnce` keeps later slider events from starting the release again.
    if (v > 0.8f && !doOnce) releasePropeller();
}

void WorkShopManager::releasePropeller() {
    if (RemovalTool) Tween::moveX(*RemovalTool, 5.0f, 1.0f); // out of view
    if (slider) slider->node().setActive(false);
    glm::vec3 position, euler;
    // Without a chosen propeller the list is empty and the drone stays put, so the tray is not
    // called either.
    if (Drone && poseOf(PropRemovePositionsList, position, euler)) {
        Tween::move(*Drone, position, 2.0f);
        Tween::rotate(*Drone, euler, 2.0f).onComplete([this] { ChangeTrayPos(); });
    }
    PropRemovePositionsList.clear();
    doOnce = true;
}

void WorkShopManager::ChangeTrayPos() {
    setText("Drag Propeller in Tray");
    if (activePropeller) {
        propUpPos = activePropeller->position();
        // The propeller becomes draggable only now that the drone is at rest; the test avoids a
        // second DragObject.
        if (!activePropeller->getComponent<DragObject>()) activePropeller->addComponent<DragObject>();
    }
    // Beside the drone, to the right. The tray takes its position at the moment of the drop as the
    // place to come back to.
    if (Tray) Tween::move(*Tray, {0.264f, 0.18f, 0.026f}, 1.0f);
}

// --- the battery job ---------------------------------------------------------------------------

void WorkShopManager::ChangeBattery() {
    if (batteryJobButton) batteryJobButton->setInteractable(false);
    showSensors(false);
    setText("Swipe Down to remove Battery ");
    if (swipeDetect) swipeDetect->setEnabled(true);
    // The world z to return to, taken before any swipe can move the battery. It holds as long as
    // the drone does not move during this job.
    if (Battery) batteryZpos = Battery->position().z;
}

void WorkShopManager::MoveBatteryOut() {
    // Towards the camera, which stands at negative z. The next step waits for the tween, so the
    // upward swipe counts only when the battery is fully out.
    if (Battery) Tween::moveZ(*Battery, -0.125f, 2.0f).onComplete([this] { BatteryStep2(); });
}

void WorkShopManager::BatteryStep2() {
    if (swipeDetect) swipeDetect->step1 = true;
    setText("Swipe Up to put Battery In ");
}

void WorkShopManager::MoveBatteryIn() {
    // The battery is going back in: no more swipes, or the drags of a propeller job after this
    // one would end that job early.
    if (swipeDetect) swipeDetect->setEnabled(false);
    // Ends where `ChangeBattery` found the battery: with the drone at the origin, z goes from
    // -0.125 back to 0.
    if (Battery) Tween::moveZ(*Battery, batteryZpos, 2.0f).onComplete([this] { OrignalPos(); });
}

// --- the ending ----------------------------------------------------------------------------------

void WorkShopManager::OrignalPos() {
    setText("Well Done! Avicle");
    // Without a drone the text still changes, but the spinning and the confetti do not follow.
    if (!Drone) return;
    // The origin is where the scene builds the drone, so the next job starts from the same pose.
    Tween::move(*Drone, glm::vec3(0.0f), 2.0f);
    Tween::rotate(*Drone, glm::vec3(0.0f), 2.0f).onComplete([this] { RotatePropeller(); });
}

void WorkShopManager::RotatePropeller() {
    if (animator) {
        animator->setEnabled(true);
        // The propeller spinner beside the animator turns the propellers with it.
        if (ElisaScript* spinner = animator->getComponent<ElisaScript>()) spinner->setEnabled(true);
    }
    if (confettiParticle) confettiParticle->setActive(true);
    // The bar comes back only after the drone is home, which keeps the two jobs from overlapping.
    if (bottomBar) bottomBar->setActive(true);
}

void WorkShopManager::SwitchScene(std::string sceneName) {
    // The name comes from the button's stored argument, "Main" for the Back button.
    SceneManager::loadScene(sceneName);
}

} // namespace avicle
