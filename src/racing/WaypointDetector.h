#pragma once

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class BoxCollider;
} // namespace engine

namespace avicle {

class TrackManager;

// The trigger volume of one gate: the local player's drone flying into it passes the gate. It
// is active only while its gate is the one to fly through.
class WaypointDetector : public engine::Component {
    ENGINE_COMPONENT(WaypointDetector)
public:
    engine::Ref<TrackManager> trackManager;
    engine::Ref<engine::BoxCollider> thisCollider;
    engine::Ref<engine::AudioSource> passSound;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace avicle
