#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace avicle {

class DroneMovementScript;

// Spins the propeller models: fast while a movement key is held on a keyboard or gamepad, idle
// otherwise; every second propeller the other way.
class ElisaScript : public engine::Component {
    ENGINE_COMPONENT(ElisaScript)
public:
    std::vector<engine::Ref<engine::Node>> elisa;
    float idleRotationSpeed = 1000.0f;
    float movingRotationSpeed = 2000.0f;
    float elisaAngle = 0.0f;
    bool spinDifference = true;
    float currentYRotation = 0.0f;
    float rotationSpeed = 1000.0f;
    engine::Ref<DroneMovementScript> droneMovementScript;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;
};

} // namespace avicle
