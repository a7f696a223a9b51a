#pragma once

#include "platform/physics/Bounds.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Camera;

// A plane n·x + distance = 0; points with n·x + distance > 0 lie on the side the normal faces.
struct Plane {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    Plane() = default;
    Plane(const glm::vec3& n, const glm::vec3& point);
    float getDistanceToPoint(const glm::vec3& p) const { return glm::dot(normal, p) + distance; }
};

// The six planes of a view frustum (left, right, bottom, top, near, far), normals facing inside.
using FrustumPlanes = std::array<Plane, 6>;

class GeometryUtility {
public:
    // The frustum a camera sees: its node's position and rotation, field of view, aspect,
    // near and far planes (or its orthographic size).
    static FrustumPlanes calculateFrustumPlanes(const Camera& camera);
    // A perspective frustum looking along the rotation's forward (+z); `fieldOfView` is vertical,
    // in degrees.
    static FrustumPlanes calculateFrustumPlanes(const glm::vec3& position, const glm::quat& rotation,
                                                float fieldOfView, float aspect, float nearClip,
                                                float farClip);
    // True when the box lies inside the planes or cuts any of them.
    static bool testPlanesAABB(const FrustumPlanes& planes, const Bounds& bounds);
};

} // namespace engine
