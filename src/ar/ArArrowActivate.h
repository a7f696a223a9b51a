#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace avicle {

class ArArrow;

// On the drone: in the augmented-reality scenes it shows the arrow exactly while the drone's
// body is out of the camera's view.
class ArArrowActivate : public engine::Component {
    ENGINE_COMPONENT(ArArrowActivate)
public:
    engine::Ref<ArArrow> arArrow;
    engine::Ref<engine::Camera> cam;
    // The node whose collider's bounds are tested (the drone's "Body").
    engine::Ref<engine::Node> body;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    // The body's collider bounds are in the camera's view.
    bool bodyInView() const;
};

} // namespace avicle
