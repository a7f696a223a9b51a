#pragma once

#include "platform/physics/Collider.h"

namespace engine {

// A cylinder with hemispherical ends along its `direction` (0 x, 1 y, 2 z); `height` includes
// the ends.
class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int direction);

    void reflect(Reflector& r) override;

protected:
    void fillShape(WorldShape& shape, const glm::vec3& absScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

} // namespace engine
