#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class LineRenderer;
}

namespace avicle {

// The guide line through the gates (the children of its object): one quadratic curve per gate,
// from where the previous gate's curve ends ("p1"), bent by the gate's "pm0", to its own "p1".
class WaypointRenderer : public engine::Component {
    ENGINE_COMPONENT(WaypointRenderer)
public:
    int amountOfFullPaths = 1;
    int pointsInAPath = 5;
    std::vector<engine::Ref<engine::Node>> startingPoints;
    std::vector<engine::Ref<engine::Node>> middlePoints;
    std::vector<engine::Ref<engine::Node>> endingPoints;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::vector<glm::vec3> positions;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void FindLineRenderer();
    void InitalizeLists();
    void FindChildrenAndWaypointAnchors();
    void RemoveUnecessaryChildren();
    void DrawQuadraticCurve();
    static glm::vec3 CalculateQuadraticBezierPoint(float t, const glm::vec3& p0, const glm::vec3& p1,
                                                   const glm::vec3& p2);
};

} // namespace avicle
