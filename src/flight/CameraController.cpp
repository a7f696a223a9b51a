/*
 * Moves a camera node after a target by a fixed offset, measured once in Start from where the two
 * stand in the scene. Each LateUpdate eases toward target plus offset, with velocity carrying the
 * smoothing state from one frame to the next.
 */
#include "flight/CameraController.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Mathf.h"

namespace avicle {

using namespace engine;

void CameraController::reflect(Reflector& r) {
    r.ref("Target", Target);
    r.ref("camTransform", camTransform);
    r.field("Offset", Offset);
    r.field("SmoothTime", SmoothTime);
    r.field("velocity", velocity);
}

void CameraController::Start() {
    if (Target && camTransform) Offset = camTransform->position() - Target->position();
}

void CameraController::LateUpdate() {
    if (!Target || !camTransform) return;
    camTransform->setPosition(math::smoothDamp(node().position(), Target->position() + Offset, velocity,
                                               SmoothTime, math::kInfinity, Time::deltaTime()));
}

} // namespace avicle
