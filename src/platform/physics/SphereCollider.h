/*
 * Declares a collider defined by a single radius; the setter also calls fieldsChanged() each time,
 * which a plain field could not.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    void reflect(Reflector& r) override;

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;

private:
    float radius_ = 0.5f;
};

} // namespace engine
