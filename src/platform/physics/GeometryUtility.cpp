/*
 * Builds the six inward planes of a camera's view and tests boxes against them. Both camera kinds
 * go through planesFrom, which takes tangents of half angles for a perspective view and half sizes
 * for an orthographic one. The planes are in world space, so they hold until the camera moves or
 * its settings change.
 */
#include "platform/physics/GeometryUtility.h"

#include "platform/core/Node.h"
#include "platform/render/Camera.h"

#include <cmath>

namespace engine {

// Scales the normal to unit length, so that distances come out in world units; a zero normal
// becomes straight up.
Plane::Plane(const glm::vec3& n, const glm::vec3& point) {
    const float len = glm::length(n);
    normal = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // An upward plane through height 2 gets distance -2, so a point at height 5 measures 3.
    distance = -glm::dot(normal, point);
}

namespace {

FrustumPlanes planesFrom(const glm::vec3& p, const glm::quat& q, float halfWidth, float halfHeight,
                         bool perspective, float nearClip, float farClip) {
    const glm::vec3 f = q * glm::vec3(0, 0, 1), r = q * glm::vec3(1, 0, 0), u = q * glm::vec3(0, 1, 0);
    FrustumPlanes planes;
    if (perspective) {
        // halfWidth and halfHeight are the tangents of the half angles; every side plane passes
        // through the eye.
        planes[0] = Plane(r + halfWidth * f, p);
        // With halfWidth 1 a point one ahead and one to the right gives -1 + 1 = 0: it lies on
        // this plane.
        planes[1] = Plane(-r + halfWidth * f, p);
        planes[2] = Plane(u + halfHeight * f, p);
        planes[3] = Plane(-u + halfHeight * f, p);
    } else {
        // Orthographic sides run parallel to the view, so they are shifted sideways instead of
        // tilted.
        planes[0] = Plane(r, p - r * halfWidth);
        planes[1] = Plane(-r, p + r * halfWidth);
        planes[2] = Plane(u, p - u * halfHeight);
        planes[3] = Plane(-u, p + u * halfHeight);
    }
    planes[4] = Plane(f, p + f * nearClip);
    planes[5] = Plane(-f, p + f * farClip);
    return planes;
}

} // namespace

FrustumPlanes GeometryUtility::calculateFrustumPlanes(const glm::vec3& position, const glm::quat& rotation,
                                                      float fieldOfView, float aspect, float nearClip,
                                                      float farClip) {
    // A field of view of 90 degrees gives tan 45° = 1; at aspect 2 the half width is 2.
    const float tv = std::tan(glm::radians(fieldOfView) * 0.5f);
    return planesFrom(position, glm::normalize(rotation), tv * aspect, tv, true, nearClip, farClip);
}

FrustumPlanes GeometryUtility::calculateFrustumPlanes(const Camera& camera) {
    const Node& n = camera.node();
    if (camera.orthographic)
        return planesFrom(n.position(), n.rotation(), camera.orthographicSize * camera.aspect(),
                          camera.orthographicSize, false, camera.nearClipPlane, camera.farClipPlane);
    return calculateFrustumPlanes(n.position(), n.rotation(), camera.fieldOfView, camera.aspect(),
                                  camera.nearClipPlane, camera.farClipPlane);
}

bool GeometryUtility::testPlanesAABB(const FrustumPlanes& planes, const Bounds& b) {
    for (const Plane& plane : planes) {
        // The corner farthest along the normal decides: if even it is behind, the box is out.
        const float reach = glm::dot(glm::abs(plane.normal), b.extents);
        // One plane with the whole box behind it is enough to reject it.
        if (plane.getDistanceToPoint(b.center) + reach < 0.0f) return false;
    }
    return true;
}

} // namespace engine
