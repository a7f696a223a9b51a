#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

// Draws its node's graphic a second time behind it, shifted by the distance in each direction,
// in the effect colour: an outline. Switched on and off with the component's enabled flag.
class Outline : public Component {
    ENGINE_COMPONENT(Outline)
public:
    glm::vec4 effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;

    void reflect(Reflector& r) override;
};

} // namespace engine
