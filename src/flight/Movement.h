#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

// A constant-velocity mover for scenery.
class Movement : public engine::Component {
    ENGINE_COMPONENT(Movement)
public:
    glm::vec3 movementVector{0.0f};

    void reflect(engine::Reflector& r) override;
    void Update() override;
};

} // namespace avicle
