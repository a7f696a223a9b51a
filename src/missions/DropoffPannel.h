#pragma once

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class ParticleSystem;
} // namespace engine

namespace avicle {

class DeliveryManager;

// The drop-off pad: the drone's body touching it hands the package over; a second later the
// delivery counts.
class DropoffPannel : public engine::Component {
    ENGINE_COMPONENT(DropoffPannel)
public:
    engine::Ref<DeliveryManager> deliveryManager;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::ParticleSystem> winParticle;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void TurnOff();
};

} // namespace avicle
