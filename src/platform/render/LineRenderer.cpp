/*
 * Manages the point list of a line and guards indexed access to it; no drawing happens here. Size
 * the list with setPositionCount() before filling it through setPosition(), which does not grow
 * it.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <string>

namespace engine {

void LineRenderer::reflect(Reflector& r) {
    r.field("positions", positions);
    r.field("startWidth", startWidth);
    r.field("endWidth", endWidth);
    r.field("startColor", startColor);
    r.field("endColor", endColor);
    r.field("useWorldSpace", useWorldSpace);
    r.field("loop", loop);
    Renderer::reflect(r);
}

void LineRenderer::setPositionCount(int count) {
    // Negative counts become 0; cast directly to size_t they would turn into huge sizes. Shrinking
    // drops points from the end.
    positions.resize(static_cast<std::size_t>(std::max(0, count)));
}

void LineRenderer::setPosition(int index, const glm::vec3& p) {
    if (index < 0 || index >= positionCount()) {
        engine().log().write(LogLevel::Error, "LineRenderer.SetPosition: index " + std::to_string(index) +
                                                  " is outside the " + std::to_string(positionCount()) +
                                                  " points of " + node().path());
        return;
    }
    positions[static_cast<std::size_t>(index)] = p;
}

glm::vec3 LineRenderer::getPosition(int index) const {
    // Unlike in setPosition(), a bad index is not logged and reads as the origin.
    if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
    return positions[static_cast<std::size_t>(index)];
}

} // namespace engine
