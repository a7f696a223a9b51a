/*
 * Turns a pointer position into at most one hit: the camera found on the node gives the ray, the
 * physics query gives the collider, and the result joins the end of the caller's list.
 */
#include "platform/ui/PhysicsRaycaster.h"

#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"

#include <algorithm>

namespace engine {

void PhysicsRaycaster::reflect(Reflector& r) {
    r.field("eventMask", eventMask);
    r.field("maxDistance", maxDistance);
}

Camera* PhysicsRaycaster::eventCamera() const {
    return getComponent<Camera>();
}

void PhysicsRaycaster::raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Camera* camera = eventCamera();
    if (!camera || !camera->enabled()) return;
    // Only what the camera draws, and only within its far plane.
    const Ray ray = camera->screenPointToRay(data.position);
    // The reach counts from the near plane: with planes at 0.3 and 500 and maxDistance 1000 it is
    // 499.7, and raycast adds the near distance back to the hit.
    const float reach = std::min(maxDistance, camera->farClipPlane - camera->nearClipPlane);
    const int mask = eventMask & camera->cullingMask;
    RaycastHit hit;
    if (!Physics::raycast(ray, hit, reach, mask)) return;
    RaycastResult r;
    r.node = hit.node;
    r.module = this;
    // Counted from the camera, like the canvases' hits.
    r.distance = hit.distance + camera->nearClipPlane;
    r.screenPosition = data.position;
    r.worldPosition = hit.point;
    r.worldNormal = hit.normal;
    r.index = static_cast<int>(results.size());
    results.push_back(r);
}

} // namespace engine
