/*
 * Picks a drone and places a camera for it. Start lists the nodes tagged Player or, when there are
 * fewer than two, launches a routine that waits for one. PickDroneToControl handles browsing and
 * choosing, and followedDrone tells the chase methods which drone to use. FPVTPSCamera then either
 * rides inside the drone or trails it from behind. Wheel and pointer motion build up in
 * GatherPointerInput and are spent by ScrollMath and FreeMouseMovementView, so gathering can run
 * at a different rate from placing.
 */
#include "flight/CameraScript.h"

#include "flight/DroneMovementScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"

namespace avicle {

using namespace engine;

void CameraScript::reflect(Reflector& r) {
    r.field("FPS", FPS);
    r.field("fpsViewMask", fpsViewMask);
    r.field("positionInsideDrone", positionInsideDrone);
    r.field("rotationInsideDrone", rotationInsideDrone);
    r.field("fpsFieldOfView", fpsFieldOfView);
    r.field("dronesToControl", dronesToControl);
    r.field("pickedMyDrone", pickedMyDrone);
    r.ref("ourDrone", ourDrone);
    r.field("positionBehindDrone", positionBehindDrone);
    r.field("cameraFollowPositionTime", cameraFollowPositionTime);
    r.field("extraTilt", extraTilt);
    r.field("tpsLayerMask", tpsLayerMask);
    r.field("tpsFieldOfView", tpsFieldOfView);
    r.field("freeMouseMovement", freeMouseMovement);
    r.field("useJoystickFreeMovementOnly", useJoystickFreeMovementOnly);
    r.field("mouse_X_axisName", mouse_X_axisName);
    r.field("mouse_Y_axisName", mouse_Y_axisName);
    r.field("mouseSensitvity", mouseSensitvity);
    r.field("mouseFollowTime", mouseFollowTime);
    r.field("counterToControl", counterToControl);
    r.field("velocitiCameraFollow", velocitiCameraFollow);
    r.field("cameraYVelocity", cameraYVelocity);
    r.field("previousFramePos", previousFramePos);
    r.field("currentXPos", currentXPos);
    r.field("currentYPos", currentYPos);
    r.field("xVelocity", xVelocity);
    r.field("yVelocity", yVelocity);
    r.field("mouseXwanted", mouseXwanted);
    r.field("mouseYwanted", mouseYwanted);
    r.field("zScrollAmountSensitivity", zScrollAmountSensitivity);
    r.field("yScrollAmountSensitivity", yScrollAmountSensitivity);
    r.field("zScrollValue", zScrollValue);
    r.field("yScrollValue", yScrollValue);
    r.ref("activeDrone", activeDrone);
    r.field("canvasSelectButtons", canvasSelectButtons);
    r.field("canvasExitButtons", canvasExitButtons);
    r.ref("canvasTimeTrack", canvasTimeTrack);
    r.method("Select", &CameraScript::Select);
    r.method("PressedLeft", &CameraScript::PressedLeft);
    r.method("PressedRight", &CameraScript::PressedRight);
    r.method("ReturnToPick", &CameraScript::ReturnToPick);
}

void CameraScript::Start() {
    Drone_Pick_Initialization();
}

Camera* CameraScript::camera() const {
    return getComponent<Camera>();
}

void CameraScript::showAll(const std::vector<Ref<Node>>& nodes, bool shown) {
    for (const Ref<Node>& n : nodes)
        if (n) n->setActive(shown);
}

// --- searching and choosing ------------------------------------------------------------------

void CameraScript::Drone_Pick_Initialization() {
    // A drone already set in the scene counts as picked, so no search is made.
    if (ourDrone) {
        pickedMyDrone = true;
        return;
    }
    pickedMyDrone = false;
    ourDrone = nullptr;
    dronesToControl.clear();
    for (Node* n : engine().findAllWithTag("Player"))
        dronesToControl.emplace_back(n);
    if (dronesToControl.size() >= 2) {
        // The index is a reflected field and may lie outside the list, so it is forced into range:
        // with 3 drones, 7 becomes 2.
        counterToControl = std::clamp(counterToControl, 0, static_cast<int>(dronesToControl.size()) - 1);
        ourDrone = dronesToControl[counterToControl];
        activeDrone = ourDrone;
    } else {
        startRoutine(SearchForDrone());
    }
}

Routine CameraScript::SearchForDrone() {
    // Looks once per frame until a tagged node exists, and takes the one found as picked without
    // asking the player.
    while (true) {
        if (Node* drone = engine().findWithTag("Player")) {
            ourDrone = drone;
            pickedMyDrone = true;
            co_return;
        }
        co_await NextFrame{};
    }
}

void CameraScript::PickDroneToControl() {
    // With fewer than two drones there is nothing to choose, so both button sets stay hidden.
    if (dronesToControl.size() < 2) {
        showAll(canvasSelectButtons, false);
        showAll(canvasExitButtons, false);
        return;
    }
    if (!pickedMyDrone) {
        showAll(canvasSelectButtons, true);
        showAll(canvasExitButtons, false);
        if (Input::getKeyDown(KeyCode::Return)) Select();
        if (Input::getKeyDown(KeyCode::A) || Input::getKeyDown(KeyCode::LeftArrow)) PressedLeft();
        if (Input::getKeyDown(KeyCode::D) || Input::getKeyDown(KeyCode::RightArrow)) PressedRight();
    } else {
        showAll(canvasSelectButtons, false);
        showAll(canvasExitButtons, true);
    }
}

void CameraScript::PressedLeft() {
    const int count = static_cast<int>(dronesToControl.size());
    if (count == 0) return;
    // Wraps from the first drone to the last: with 3 drones, index 0 is replaced by the count and
    // gives 2, while 2 gives 1.
    counterToControl = (counterToControl > 0 ? counterToControl : count) - 1;
}

void CameraScript::PressedRight() {
    const int count = static_cast<int>(dronesToControl.size());
    if (count == 0) return;
    // Wraps the other way: with 3 drones, 1 goes to 2 and 2 goes back to 0.
    counterToControl = counterToControl < count - 1 ? counterToControl + 1 : 0;
}

void CameraScript::Select() {
    if (counterToControl < 0 || counterToControl >= static_cast<int>(dronesToControl.size())) return;
    ourDrone = dronesToControl[counterToControl];
    pickedMyDrone = true;
    // Only the chosen drone stays in the scene.
    showAll(dronesToControl, false);
    // showAll has just switched the chosen drone off with the rest, so it has to be switched on
    // again.
    if (ourDrone) ourDrone->setActive(true);
}

void CameraScript::ReturnToPick() {
    // Clearing the flag is enough to make followedDrone go back to the browsed index.
    pickedMyDrone = false;
}

Node* CameraScript::followedDrone() const {
    if (pickedMyDrone) return ourDrone.get();
    // This also covers an empty list, where index 0 is already out of range; callers must expect
    // null.
    if (counterToControl < 0 || counterToControl >= static_cast<int>(dronesToControl.size())) return nullptr;
    return dronesToControl[counterToControl].get();
}

// --- placing the camera ----------------------------------------------------------------------

void CameraScript::FPVTPSCamera() {
    // First person needs a picked drone; while browsing, the view from behind is used even when
    // FPS is set.
    if (FPS && pickedMyDrone) {
        FPSCameraPositioning();
        pendingPointer_ = glm::vec2(0.0f); // the first-person view does not turn with the pointer
        heightKnown_ = false; // back behind the drone, the tilt starts again from where it is then
    } else {
        TPSCameraPositioning();
    }
}

void CameraScript::FPSCameraPositioning() {
    // The camera is attached only while it has no parent, so the lookup ends once it sits in the
    // model. Without a flight script or model it stays unparented, and the local pose set below is
    // then a world pose.
    if (!node().parent() && ourDrone) {
        // Inside the animated model, so that the view tilts with it.
        const DroneMovementScript* flight = ourDrone->getComponent<DroneMovementScript>();
        if (flight && flight->animatedModel) node().setParent(&flight->animatedModel->node(), true);
    }
    if (Camera* cam = camera()) {
        if (cam->cullingMask != fpsViewMask) cam->cullingMask = fpsViewMask;
        if (cam->fieldOfView != fpsFieldOfView) cam->fieldOfView = fpsFieldOfView;
    }
    node().setLocalPosition(positionInsideDrone);
    node().setLocalEulerAngles(rotationInsideDrone);
}

void CameraScript::TPSCameraPositioning() {
    // Leaves the drone's model before following: the camera would otherwise be carried along by
    // its parent on top of the smoothing below. The world pose is kept, so the chase starts from
    // where the view was.
    if (node().parent()) node().setParent(nullptr, true);
    if (Camera* cam = camera()) {
        if (cam->cullingMask != tpsLayerMask) cam->cullingMask = tpsLayerMask;
        if (cam->fieldOfView != tpsFieldOfView) cam->fieldOfView = tpsFieldOfView;
    }
    // The order matters: the tilt is measured from the height the follow step has just set, and
    // the rotation then uses that tilt.
    FollowDroneMethod();
    TiltCameraUpDown();
    FreeMouseMovementView();
}

void CameraScript::FollowDroneMethod() {
    Node* drone = followedDrone();
    if (!drone) return;
    // The offset is in the drone's own space, so the camera swings round as the drone turns. With
    // the default offset and sensitivities, a scroll total of 2 adds 2 to z and -1 to y, giving
    // (0, 1, -2): lower and closer.
    const glm::vec3 target = drone->transformPoint(
        {positionBehindDrone.x, positionBehindDrone.y + yScrollValue, positionBehindDrone.z + zScrollValue});
    node().setPosition(math::smoothDamp(node().position(), target, velocitiCameraFollow,
                                        cameraFollowPositionTime, math::kInfinity, Time::deltaTime()));
}

void CameraScript::TiltCameraUpDown() {
    const float height = node().position().y;
    // The first step behind the drone starts from the camera's own height: a scene high above the
    // origin would otherwise see one huge climb and turn the view upside down for a moment.
    if (!heightKnown_) {
        previousFramePos = height;
        heightKnown_ = true;
    }
    // Blends toward the height change since the last step times minus extraTilt. With extraTilt at
    // 10, a climb of 0.1 aims at -1; a step of 0.02 s gives a blend of 0.2, so a tilt of 0 becomes
    // -0.2.
    cameraYVelocity =
        math::lerp(cameraYVelocity, (height - previousFramePos) * -extraTilt, 10.0f * Time::deltaTime());
    previousFramePos = height;
}

void CameraScript::FreeMouseMovementView() {
    Node* drone = followedDrone();
    if (!drone) return;
    const float dt = Time::deltaTime();
    if (freeMouseMovement) {
        // Vertical motion turns the view about x and horizontal motion about y, hence the crossed
        // axes. In joystick-only mode the pointer adds nothing, but its gathered motion is still
        // dropped below, so it cannot burst in once the flag is cleared.
        const float a = useJoystickFreeMovementOnly ? 0.0f : pendingPointer_.y;
        const float b = useJoystickFreeMovementOnly ? 0.0f : pendingPointer_.x;
        pendingPointer_ = glm::vec2(0.0f);
        mouseXwanted -= a * dt * mouseSensitvity;
        mouseYwanted += b * dt * mouseSensitvity;
        currentXPos =
            math::smoothDamp(currentXPos, mouseXwanted, xVelocity, mouseFollowTime, math::kInfinity, dt);
        currentYPos =
            math::smoothDamp(currentYPos, mouseYwanted, yVelocity, mouseFollowTime, math::kInfinity, dt);
        const DroneMovementScript* flight = drone->getComponent<DroneMovementScript>();
        // The flight script's own yaw is preferred; the node's rotation serves only when there is
        // no such script.
        const float yaw = flight ? flight->currentYRotation : drone->eulerAngles().y;
        // The free look is multiplied on the right, so it turns about the chase view's own axes
        // and not the world's.
        node().setRotation(math::fromEuler(14.0f, yaw, 0.0f) *
                           math::fromEuler(currentXPos, currentYPos, 0.0f));
    } else if (pickedMyDrone) {
        // The climb tilt is applied only for a picked drone: moving between drones while browsing
        // also changes the camera's height and would pitch the view.
        node().setRotation(math::fromEuler(14.0f + cameraYVelocity, drone->eulerAngles().y, 0.0f));
    } else {
        node().setRotation(math::fromEuler(14.0f, drone->eulerAngles().y, 0.0f));
    }
}

void CameraScript::GatherPointerInput() {
    pendingScroll_ += Input::getAxis("Mouse ScrollWheel");
    pendingPointer_ += glm::vec2(Input::getAxis(mouse_X_axisName), Input::getAxis(mouse_Y_axisName));
}

void CameraScript::ScrollMath() {
    const float s = pendingScroll_;
    pendingScroll_ = 0.0f;
    if (s == 0.0f) return;
    zScrollValue += s * zScrollAmountSensitivity;
    yScrollValue += s * yScrollAmountSensitivity;
}

} // namespace avicle
