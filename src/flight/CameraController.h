#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

// A follow camera that keeps its starting offset to its target.
class CameraController : public engine::Component {
    ENGINE_COMPONENT(CameraController)
public:
    engine::Ref<engine::Node> Target;
    engine::Ref<engine::Node> camTransform;
    glm::vec3 Offset{0.0f};
    float SmoothTime = 0.3f;
    glm::vec3 velocity{0.0f};

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void LateUpdate() override;
};

} // namespace avicle
