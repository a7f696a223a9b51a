#pragma once

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class Image;
} // namespace engine

namespace avicle {

class DeliveryManager;

// The delivery drone's health: three hits turn the three icons red, the fourth wrecks the drone.
class DeliveryDroneScript : public engine::Component {
    ENGINE_COMPONENT(DeliveryDroneScript)
public:
    engine::Ref<engine::Image> img1;
    engine::Ref<engine::Image> img2;
    engine::Ref<engine::Image> img3;
    std::int32_t health = 4;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Node> RestartPannel;
    engine::Ref<engine::Node> Controls;
    engine::Ref<DeliveryManager> deliveryManager;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void shakeCamera(const glm::vec3& strength);
};

} // namespace avicle
