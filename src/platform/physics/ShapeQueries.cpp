/*
 * Finds where a ray first enters a box, sphere or capsule, and computes the axis-aligned bounds of
 * such a shape. rayShape turns the ray into the shape's own axes, where the centre is the origin,
 * lets one of the helpers solve it there, and turns the normal back. A ray that starts inside or
 * on the surface hits nothing, and the outputs are written only on a hit.
 */
#include "platform/math/Mathf.h"
#include "platform/physics/PhysicsInternal.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kParallel = 1e-12f;

// Clips the ray against the three pairs of faces, keeping the latest entry and the earliest exit.
// From x = -5 along +x with half extent 1, the x faces are met at 4 and 6, so the hit is at 4 with
// normal -x.
bool rayBox(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float maxDistance, float& t,
            glm::vec3& n) {
    if (std::abs(o.x) <= h.x && std::abs(o.y) <= h.y && std::abs(o.z) <= h.z) return false;
    float tNear = -math::kInfinity, tFar = math::kInfinity;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it stays between them or misses;
        // this also avoids dividing by zero.
        if (std::abs(d[i]) < kParallel) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) {
            tNear = t1;
            axis = i;
        }
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return false;
    }
    if (axis < 0 || tNear < 0.0f || tNear > maxDistance) return false;
    t = tNear;
    n = glm::vec3(0.0f);
    n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// Solves the quadratic for a direction of length 1, so callers must pass one. Starting 5 from the
// centre of a unit sphere and aimed at it: cc = 24, b = -5, disc = 1, hit = 5 - 1 = 4.
bool raySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float maxDistance,
               float& t, glm::vec3& n) {
    const glm::vec3 oc = o - c;
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc <= 0.0f) return false;
    const float b = glm::dot(oc, d);
    if (b > 0.0f) return false; // pointing away
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    const float hit = -b - std::sqrt(disc);
    if (hit < 0.0f || hit > maxDistance) return false;
    t = hit;
    n = (oc + d * hit) / r;
    return true;
}

bool rayCapsule(const glm::vec3& o, const glm::vec3& d, int axis, float halfSegment, float r,
                float maxDistance, float& t, glm::vec3& n) {
    glm::vec3 a(0.0f);
    a[axis] = 1.0f;
    // The point of the core segment nearest the origin; within r of it, the ray starts inside the
    // capsule.
    const float along = std::clamp(glm::dot(o, a), -halfSegment, halfSegment);
    const glm::vec3 nearestOnCore = a * along;
    if (glm::dot(o - nearestOnCore, o - nearestOnCore) <= r * r) return false;

    bool found = false;
    float best = maxDistance;
    glm::vec3 bestNormal(0.0f);
    // The side of the cylinder, between the two ends.
    const glm::vec3 op = o - a * glm::dot(o, a), dp = d - a * glm::dot(d, a);
    const float A = glm::dot(dp, dp);
    // A ray along the axis cannot enter through the side and would make the division by A blow up;
    // the end spheres still handle it.
    if (A > kParallel) {
        const float B = glm::dot(op, dp), C = glm::dot(op, op) - r * r;
        const float disc = B * B - A * C;
        if (disc >= 0.0f) {
            const float hit = (-B - std::sqrt(disc)) / A;
            const float h = glm::dot(o + d * hit, a);
            // The quadratic describes an endless cylinder, so entries beyond either end are
            // dropped and left to the spheres.
            if (hit >= 0.0f && hit <= best && std::abs(h) <= halfSegment) {
                best = hit;
                bestNormal = (op + dp * hit) / r;
                found = true;
            }
        }
    }
    for (float end : {-halfSegment, halfSegment}) {
        float hit;
        glm::vec3 normal;
        // Passing best as the limit means a sphere replaces the earlier hit only if it is no
        // farther away.
        if (raySphere(o, d, a * end, r, best, hit, normal)) {
            best = hit;
            bestNormal = normal;
            found = true;
        }
    }
    if (!found) return false;
    t = best;
    n = bestNormal;
    return true;
}

} // namespace

bool rayShape(const WorldShape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              float& distance, glm::vec3& normal) {
    if (!s.valid) return false;
    // The conjugate is the inverse only for a unit rotation. Turning keeps lengths, so the local
    // distance is also the world distance.
    const glm::quat inv = glm::conjugate(s.rotation);
    const glm::vec3 o = inv * (origin - s.center), d = inv * direction;
    glm::vec3 n;
    bool hit = false;
    switch (s.kind) {
    case ColliderShape::Box:
        hit = rayBox(o, d, s.halfExtents, maxDistance, distance, n);
        break;
    case ColliderShape::Sphere:
        hit = raySphere(o, d, glm::vec3(0.0f), s.radius, maxDistance, distance, n);
        break;
    case ColliderShape::Capsule:
        hit = rayCapsule(o, d, s.axis, s.halfSegment, s.radius, maxDistance, distance, n);
        break;
    }
    if (hit) normal = glm::normalize(s.rotation * n);
    return hit;
}

Bounds shapeBounds(const WorldShape& s) {
    if (!s.valid) return Bounds(s.center, glm::vec3(0.0f));
    switch (s.kind) {
    case ColliderShape::Box: {
        const glm::mat3 m = glm::mat3_cast(s.rotation);
        // Sums how far each turned half axis reaches along the world axes. Half extents (1, 2, 3)
        // turned 90 degrees about z give (2, 1, 3), so the size is (4, 2, 6).
        const glm::vec3 e = glm::abs(m[0]) * s.halfExtents.x + glm::abs(m[1]) * s.halfExtents.y +
                            glm::abs(m[2]) * s.halfExtents.z;
        return Bounds(s.center, e * 2.0f);
    }
    case ColliderShape::Sphere:
        return Bounds(s.center, glm::vec3(s.radius * 2.0f));
    case ColliderShape::Capsule: {
        glm::vec3 a(0.0f);
        a[s.axis] = s.halfSegment;
        // The radius is added after turning because the end spheres reach equally far in every
        // direction.
        const glm::vec3 tip = glm::abs(s.rotation * a);
        return Bounds(s.center, (tip + glm::vec3(s.radius)) * 2.0f);
    }
    }
    return Bounds(s.center, glm::vec3(0.0f));
}

} // namespace engine::detail
