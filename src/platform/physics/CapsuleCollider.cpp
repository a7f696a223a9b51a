/*
 * Keeps a capsule's radius, height and axis, and turns them into the radius and core segment of a
 * world shape. Setters report a change through fieldsChanged.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::reflect(Reflector& r) {
    Collider::reflect(r);
    r.field("radius", radius_);
    r.field("height", height_);
    r.field("direction", direction_);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    fieldsChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    fieldsChanged();
}

void CapsuleCollider::setDirection(int direction) {
    direction_ = direction;
    fieldsChanged();
}

void CapsuleCollider::fillShape(WorldShape& s, const glm::vec3& absScale) const {
    s.kind = ColliderShape::Capsule;
    if (direction_ < 0 || direction_ > 2) {
        s.valid = false;
        return;
    }
    s.axis = direction_;
    // The two axes across the capsule: direction 1 gives 2 and 0.
    const int a = (direction_ + 1) % 3, b = (direction_ + 2) % 3;
    // A capsule has a single radius, so the larger cross scale counts. Radius 0.5 and height 2
    // along y at scale (2, 3, 1) give radius 1, length 6 and half segment 2.
    s.radius = radius_ * std::max(absScale[a], absScale[b]);
    const float length = height_ * absScale[direction_];
    // A capsule shorter than its two ends is a sphere.
    s.halfSegment = std::max(0.0f, length * 0.5f - s.radius);
    s.valid = std::isfinite(s.radius) && s.radius > 0.0f && std::isfinite(length);
}

} // namespace engine
