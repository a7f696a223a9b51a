#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Collider;
class Text;
} // namespace engine

namespace avicle {

// The parts tray: the old propeller dropped into it rides out of view, and comes back as the new
// one, which the player then drags onto the drone.
class Tray : public engine::Component {
    ENGINE_COMPONENT(Tray)
public:
    glm::vec3 StartPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    glm::vec3 propellerPos{0.0f};
    // The drone's drop zone, switched on when the new propeller is ready.
    engine::Ref<engine::Collider> droneColi;
    engine::Ref<engine::Node> propeller;
    engine::Ref<engine::Text> topText;
    // The tray's own solid collider (beside its trigger), switched off when the new propeller
    // comes back.
    engine::Ref<engine::Collider> ownCollider;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine swapPropeller();
    bool swapping_ = false;
};

} // namespace avicle
