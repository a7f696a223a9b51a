/*
 * Gives the minimap's parts access to their own UI rectangles, looked up on first use and then
 * kept, and derives from one of them the radius that marker placement is scaled by.
 */
#include "missions/InnerMap.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace avicle {

using namespace engine;

namespace {
// A node without a rectangle yields null and leaves the cache empty, so the next call looks again.
Node* rectOf(Component& c, Ref<Node>& cache) {
    if (!cache && engine::hasRect(c.node())) cache = &c.node();
    return cache;
}
} // namespace

Node* InnerMap::InnerMapRect() {
    return rectOf(*this, rect_);
}

// A corner at (-50, -40) gives a radius of 40; the signs are dropped because corner coordinates
// can be negative.
float InnerMap::getMapRadius() {
    Node* rect = InnerMapRect();
    if (!rect) return 0.0f;
    const glm::vec3 corner = localCorners(*rect)[0];
    return std::min(std::abs(corner.x), std::abs(corner.y));
}

Node* MapArrow::ArrowRect() {
    Node* rect = rectOf(*this, rect_);
    if (!rect) Debug::logError("MapArrow must sit on an image of the minimap");
    return rect;
}

void MapArrow::rotate(const glm::quat& rotation) {
    if (Node* rect = ArrowRect()) rect->setLocalRotation(rotation);
}

Node* MarkerGroup::MarkerGroupRect() {
    return rectOf(*this, rect_);
}

} // namespace avicle
