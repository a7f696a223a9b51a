#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    glm::vec3 size{1.0f};

    void reflect(Reflector& r) override;
    glm::vec4 shapeFields() const override { return glm::vec4(size, 0.0f); }

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;
};

} // namespace engine
