#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;

    void reflect(Reflector& r) override;
    glm::vec4 shapeFields() const override { return glm::vec4(radius, 0.0f, 0.0f, 0.0f); }

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;
};

} // namespace engine
