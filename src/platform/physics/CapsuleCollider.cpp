#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::reflect(Reflector& r) {
    Collider::reflect(r);
    r.field("radius", radius);
    r.field("height", height);
    r.field("direction", direction);
}

void CapsuleCollider::fillShape(WorldShape& s, const glm::vec3& absScale) const {
    s.kind = ColliderShape::Capsule;
    if (direction < 0 || direction > 2) {
        s.valid = false;
        return;
    }
    s.axis = direction;
    const int a = (direction + 1) % 3, b = (direction + 2) % 3;
    s.radius = radius * std::max(absScale[a], absScale[b]);
    const float length = height * absScale[direction];
    // A capsule shorter than its two ends is a sphere.
    s.halfSegment = std::max(0.0f, length * 0.5f - s.radius);
    s.valid = std::isfinite(s.radius) && s.radius > 0.0f && std::isfinite(length);
}

} // namespace engine
