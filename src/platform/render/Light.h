#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

enum class LightType { Spot, Directional, Point };

// A light source: directional lights shine along their node's forward, point and spot lights
// reach `range` metres from their node.
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    float range = 10.0f;
    float intensity = 1.0f;
    // Full cone angle of a spot light, in degrees.
    float spotAngle = 30.0f;

    void reflect(Reflector& r) override;
};

} // namespace engine
