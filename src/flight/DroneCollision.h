/*
 * Declares a component that answers both collision callbacks through one shared routine.
 */
#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Shows sparks where the drone scrapes against something.
class DroneCollision : public engine::Component {
    ENGINE_COMPONENT(DroneCollision)
public:
    // The effect to copy; it is not changed itself. When unset, a collision only logs an error.
    engine::Ref<engine::Node> sparks;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;

private:
    void spark(const engine::Collision& collision);
};

} // namespace avicle
