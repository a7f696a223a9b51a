/*
 * Simulates plane detection and answers raycasts against the planes found. The session adds up
 * game time and, once the delays have passed, sets the detected flag on each plane; that flag is
 * the link to the raycast manager, which skips planes without it. A screen point is first turned
 * into a world ray, then each plane tests the ray itself, and the hits are sorted by distance.
 */
#include "platform/services/ARSession.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

TrackableType kindOf(PlaneAlignment a) {
    switch (a) {
    case PlaneAlignment::HorizontalUp:
        return TrackableType::PlaneHorizontalUp;
    case PlaneAlignment::HorizontalDown:
        return TrackableType::PlaneHorizontalDown;
    case PlaneAlignment::Vertical:
        return TrackableType::PlaneVertical;
    }
    // None has no bits set, so hasAny is false for it and a plane with an alignment outside the
    // enum is not hit.
    return TrackableType::None;
}

} // namespace

// --- planes ----------------------------------------------------------------------------------

void ARPlane::reflect(Reflector& r) {
    r.field("alignment", alignment);
    r.field("size", size);
    r.field("extraDelay", extraDelay);
    r.field("detected", detected);
}

glm::vec3 ARPlane::center() const {
    return node().position();
}
glm::vec3 ARPlane::normal() const {
    return glm::normalize(node().up());
}

float ARPlane::intersect(const Ray& ray) const {
    const glm::vec3 n = normal();
    const float facing = glm::dot(ray.direction, n);
    // A ray nearly parallel to the plane would divide by almost zero below, so it counts as a
    // miss.
    if (std::abs(facing) < 1e-6f) return -1.0f;
    // Standard ray and plane formula. From (0, 2, 0) straight down onto a plane through the origin
    // facing up, facing is -1 and the dot product -2, so t is 2.
    const float t = glm::dot(center() - ray.origin, n) / facing;
    // Written as a negated test so that a NaN is refused too, along with planes behind the ray or
    // at its origin.
    if (!(t > 0.0f)) return -1.0f;
    const glm::vec3 local = node().inverseTransformPoint(ray.getPoint(t));
    // Half extents around the node: with a size of 10 by 10, local x and z may run from -5 to 5.
    // The y of size is the depth and is held against local z.
    if (std::abs(local.x) > size.x * 0.5f || std::abs(local.z) > size.y * 0.5f) return -1.0f;
    return t;
}

// --- the session -----------------------------------------------------------------------------

void ARSession::reflect(Reflector& r) {
    r.field("detectionDelay", detectionDelay);
    r.field("cameraFeed", cameraFeed);
    r.field("runningTime", running_);
}

void ARSession::OnEnable() {
    // Each enabling starts the clock again; planes already marked as detected keep their flag.
    running_ = 0.0;
}

void ARSession::Update() {
    running_ += Time::deltaTime();
    if (running_ < detectionDelay) return;
    for (ARPlane* p : engine().findObjectsOfType<ARPlane>()) {
        // Both delays add up: 1.5 plus an extra 0.5 marks the plane in the first update at or
        // after 2 seconds. Skipping detected planes keeps the log to one line for each find.
        if (p->detected || running_ < detectionDelay + p->extraDelay) continue;
        p->detected = true;
        engine().log().write(LogLevel::Info, "AR: plane detected: " + p->node().path());
    }
}

ARSessionState ARSession::state() const {
    if (!isActiveAndEnabled()) return ARSessionState::None;
    return running_ < detectionDelay ? ARSessionState::SessionInitializing : ARSessionState::SessionTracking;
}

std::vector<ARPlane*> ARSession::detectedPlanes() const {
    std::vector<ARPlane*> out;
    for (ARPlane* p : engine().findObjectsOfType<ARPlane>())
        if (p->detected && p->isActiveAndEnabled()) out.push_back(p);
    return out;
}

// --- raycasts --------------------------------------------------------------------------------

void ARRaycastManager::reflect(Reflector& r) {
    r.ref("camera", camera);
}

bool ARRaycastManager::raycast(const glm::vec2& screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType types) const {
    hits.clear();
    const Camera* cam = camera ? camera.get() : Camera::main();
    if (!cam) {
        engine().log().write(LogLevel::Error, "ARRaycastManager: no AR camera (none set and no main camera)");
        return false;
    }
    Ray ray = cam->screenPointToRay(screenPoint);
    // Distances count from the device itself, where the ray of a perspective camera starts.
    if (!cam->orthographic) ray.origin = cam->node().position();
    return raycast(ray, hits, types);
}

bool ARRaycastManager::raycast(const Ray& ray, std::vector<ARRaycastHit>& hits, TrackableType types) const {
    hits.clear();
    for (ARPlane* p : engine().findObjectsOfType<ARPlane>()) {
        if (!p->detected || !p->enabled() || !hasAny(types, kindOf(p->alignment))) continue;
        const float t = p->intersect(ray);
        if (t < 0.0f) continue;
        ARRaycastHit hit;
        hit.pose.position = ray.getPoint(t);
        hit.pose.rotation = p->node().rotation();
        hit.distance = t;
        hit.trackableId = p->trackableId();
        hit.hitType = kindOf(p->alignment);
        hit.plane = p;
        hits.push_back(hit);
    }
    // A stable sort leaves planes at equal distance in the order the engine listed them.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
    return !hits.empty();
}

void registerARComponents() {
    static const bool once = [] {
        ComponentRegistry::global().add<ARSession>();
        ComponentRegistry::global().add<ARPlane>();
        ComponentRegistry::global().add<ARRaycastManager>();
        return true;
    }();
    (void)once;
}

} // namespace engine
