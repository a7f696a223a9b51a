#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace avicle {

// Two-finger pinch that changes a camera's field of view, kept within 15…90 degrees.
class CameraZoomPinch : public engine::Component {
    ENGINE_COMPONENT(CameraZoomPinch)
public:
    int speed = 4;
    engine::Ref<engine::Camera> selectedCamera;
    float minPinchSpeed = 5.0f;
    float varianceInDistances = 5.0f;
    float touchDelta = 0.0f;
    glm::vec2 prevDist{0.0f};
    glm::vec2 curDist{0.0f};
    float speedTouch0 = 0.0f;
    float speedTouch1 = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Update() override;
};

} // namespace avicle
