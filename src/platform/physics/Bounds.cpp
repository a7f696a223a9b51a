/*
 * Works on the box's two corners, which are derived from centre and half size at each call;
 * growing takes the outer corners and goes back through fromMinMax.
 */
#include "platform/physics/Bounds.h"

namespace engine {

bool Bounds::contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Two boxes that merely share a face intersect, as equality counts.
bool Bounds::intersects(const Bounds& o) const {
    const glm::vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::encapsulate(const glm::vec3& p) {
    *this = fromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::encapsulate(const Bounds& o) {
    *this = fromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

} // namespace engine
