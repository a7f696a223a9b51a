#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
class Slider;
} // namespace engine

namespace avicle {

class ArGun;

// A ship's hit points, its health bar (which faces the camera) and its "targeted" marker.
class ArTarget : public engine::Component {
    ENGINE_COMPONENT(ArTarget)
public:
    float health = 200.0f;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Camera> cam;
    engine::Ref<ArGun> arGun;
    engine::Ref<engine::Node> targetImg;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    void TakeDamage(float amount);
    void TargetSet(bool shown);
};

} // namespace avicle
