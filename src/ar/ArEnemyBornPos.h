#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <glm/glm.hpp>
#include <vector>

namespace avicle {

// A landing marker: after `waitTime` seconds a ship of the list lands here and the marker goes.
class ArEnemyBornPos : public engine::Component {
    ENGINE_COMPONENT(ArEnemyBornPos)
public:
    std::vector<engine::Ref<engine::Node>> enemyList;
    float waitTime = 4.0f;
    engine::Ref<engine::Node> enemy;

    void reflect(engine::Reflector& r) override;
    void Start() override;

private:
    engine::Routine release();
};

// Where ships land: within 8 to either side of the drone, 8 ahead of it, on the placement's
// ground.
glm::vec3 landingSpot(const engine::Node& drone, float groundPosition);
// A copy of the landing-marker template at a landing spot near the drone, under `parent`; null
// when there is no drone or no template.
ArEnemyBornPos* dropMarker(const engine::Node* markerTemplate, engine::Node* parent);

} // namespace avicle
