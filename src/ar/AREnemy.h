#pragma once

#include "platform/core/Component.h"

namespace avicle {

// A ship's flight: it rises to the drone's height, then comes straight at the drone.
class AREnemy : public engine::Component {
    ENGINE_COMPONENT(AREnemy)
public:
    engine::Ref<engine::Node> target;
    float speed = 0.5f;
    float gainHeight = 5.0f;
    bool canMove = false;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
};

} // namespace avicle
