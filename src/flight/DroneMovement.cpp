/*
 * Runs the drone's flight steps, gated by who flies it. Start takes ownership from a
 * CheckMultiplayer component when there is one, and flownHere decides in each physics step whether
 * the steering steps run before the up force is applied.
 */
#include "flight/DroneMovement.h"

#include "multiplayer/CheckMultiplayer.h"
#include "platform/core/Reflection.h"

namespace avicle {

void DroneMovement::reflect(engine::Reflector& r) {
    DroneMovementScript::reflect(r);
    r.field("isOnline", isOnline);
    r.field("viewIsMine", viewIsMine);
    r.ref("checkMultiplayer", checkMultiplayer);
}

void DroneMovement::Start() {
    checkMultiplayer = getComponent<CheckMultiplayer>();
    if (checkMultiplayer) {
        isOnline = true;
        viewIsMine = checkMultiplayer->viewIsMine;
    }
}

bool DroneMovement::flownHere() const {
    // Online, ownership alone decides and PlaybackOverride is ignored; offline, a playback takes
    // the controls away.
    return isOnline ? viewIsMine : !PlaybackOverride;
}

void DroneMovement::FixedUpdate() {
    ClampingSpeedValues();
    SettingControllerToInputSettings();
    if (flownHere()) {
        MovementUpDown();
        MovementLeftRight();
        Rotation();
        MovementForward();
        BasicDroneHoverAndRotation();
    }
    // Always: a drone another client owns never computes its up force, so this adds nothing.
    MakeDroneUp();
}

void DroneMovement::Update() {
    CameraCorrectPickAndTranslatingInputToWSAD();
    DrawTouchAreas();
}

} // namespace avicle
