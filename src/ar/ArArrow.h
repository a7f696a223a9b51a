#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace avicle {

// An arrow before the camera that points at the drone while the drone is out of view.
class ArArrow : public engine::Component {
    ENGINE_COMPONENT(ArArrow)
public:
    engine::Ref<engine::Node> target;
    bool canFind = false;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Node> arrowObj;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
};

} // namespace avicle
