/*
 * Turns a local radius and a scale into a sphere shape, marked invalid when the result is not
 * finite and positive.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::reflect(Reflector& r) {
    Collider::reflect(r);
    r.field("radius", radius_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    fieldsChanged();
}

void SphereCollider::fillShape(WorldShape& s, const glm::vec3& absScale) const {
    s.kind = ColliderShape::Sphere;
    // The largest axis wins: radius 0.5 at scale (1, 3, 2) gives 1.5.
    s.radius = radius_ * std::max({absScale.x, absScale.y, absScale.z});
    s.valid = std::isfinite(s.radius) && s.radius > 0.0f;
}

} // namespace engine
