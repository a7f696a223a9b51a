/*
 * Keeps a box's local size and turns it into world half extents; a new size is passed on through
 * fieldsChanged.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Reflection.h"

#include <cmath>

namespace engine {

void BoxCollider::reflect(Reflector& r) {
    Collider::reflect(r);
    r.field("size", size_);
}

void BoxCollider::setSize(const glm::vec3& size) {
    size_ = size;
    fieldsChanged();
}

void BoxCollider::fillShape(WorldShape& s, const glm::vec3& absScale) const {
    s.kind = ColliderShape::Box;
    // Size 2 at scale 3 gives a half extent of 3.
    s.halfExtents = size_ * absScale * 0.5f;
    s.valid = true;
    // One zero, negative or non-finite axis makes the whole box invalid.
    for (int i = 0; i < 3; ++i)
        s.valid = s.valid && std::isfinite(s.halfExtents[i]) && s.halfExtents[i] > 0.0f;
}

} // namespace engine
