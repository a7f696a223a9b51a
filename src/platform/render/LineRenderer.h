#pragma once

#include "platform/render/Renderer.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A polyline through its positions (world space unless `useWorldSpace` is off), its width and
// colour running from the start value to the end value.
class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    std::vector<glm::vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    bool useWorldSpace = true;
    bool loop = false;

    void reflect(Reflector& r) override;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // New points start at the origin.
    void setPositionCount(int count);
    // An index outside the points is reported in the log and ignored.
    void setPosition(int index, const glm::vec3& p);
    glm::vec3 getPosition(int index) const;
    void setPositions(const std::vector<glm::vec3>& points) { positions = points; }
    void setWidth(float width) { startWidth = endWidth = width; }
    void setColor(const glm::vec4& c) { startColor = endColor = c; }
};

} // namespace engine
