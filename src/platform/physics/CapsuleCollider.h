#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A cylinder with hemispherical ends along its `direction` (0 x, 1 y, 2 z); `height` includes
// the ends.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void reflect(Reflector& r) override;
    glm::vec4 shapeFields() const override { return glm::vec4(radius, height, float(direction), 0.0f); }

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;
};

} // namespace engine
