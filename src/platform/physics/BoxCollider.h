/*
 * Declares a collider shaped as a box, whose size is local to the node, one unit a side by
 * default, and is scaled when the shape is placed.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& size);

    void reflect(Reflector& r) override;

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;

private:
    glm::vec3 size_{1.0f};
};

} // namespace engine
