/*
 * Runs camera placement on physics steps and input handling on frames.
 */
#include "flight/DroneCamera.h"

namespace avicle {

void DroneCamera::FixedUpdate() {
    FPVTPSCamera();
    ScrollMath();
}

void DroneCamera::Update() {
    GatherPointerInput();
    PickDroneToControl();
}

} // namespace avicle
