/*
 * Zooms a camera's field of view from two moving touches. Each Update works out how far apart the
 * fingers were before their last move, compares that with the distance now, and changes the view
 * by a fixed step only when both fingers are fast enough.
 */
#include "flight/CameraZoomPinch.h"

#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void CameraZoomPinch::reflect(Reflector& r) {
    r.field("speed", speed);
    r.ref("selectedCamera", selectedCamera);
    r.field("minPinchSpeed", minPinchSpeed);
    r.field("varianceInDistances", varianceInDistances);
    r.field("touchDelta", touchDelta);
    r.field("prevDist", prevDist);
    r.field("curDist", curDist);
    r.field("speedTouch0", speedTouch0);
    r.field("speedTouch1", speedTouch1);
}

void CameraZoomPinch::Update() {
    const auto& touches = Input::touches();
    if (touches.size() != 2 || touches[0].phase != TouchPhase::Moved || touches[1].phase != TouchPhase::Moved)
        return;
    const Touch& t0 = touches[0];
    const Touch& t1 = touches[1];
    curDist = t0.position - t1.position;
    // A finger's last position is its current one minus its delta. Fingers now at x 0 and 100 that
    // moved by 10 and -10 were at -10 and 110, so the distance went from 120 to 100 and touchDelta
    // is -20.
    prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
    touchDelta = glm::length(curDist) - glm::length(prevDist);
    // A touch without elapsed time gets speed 0, which avoids dividing by zero.
    speedTouch0 = t0.deltaTime > 0 ? glm::length(t0.deltaPosition) / t0.deltaTime : 0.0f;
    speedTouch1 = t1.deltaTime > 0 ? glm::length(t1.deltaPosition) / t1.deltaTime : 0.0f;
    if (!selectedCamera) return;
    Camera& cam = *selectedCamera;
    // With varianceInDistances at 5 the split lies at a touchDelta of -4: -20 widens the view,
    // while -3 already narrows it.
    const bool fast = speedTouch0 > minPinchSpeed && speedTouch1 > minPinchSpeed;
    // Fingers closing widen the view; opening (or moving together) narrows it.
    if (touchDelta + varianceInDistances <= 1 && fast)
        cam.fieldOfView = std::clamp(cam.fieldOfView + static_cast<float>(speed), 15.0f, 90.0f);
    if (touchDelta + varianceInDistances > 1 && fast)
        cam.fieldOfView = std::clamp(cam.fieldOfView - static_cast<float>(speed), 15.0f, 90.0f);
}

} // namespace avicle
