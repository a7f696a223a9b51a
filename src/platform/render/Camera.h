#pragma once

#include "platform/core/Component.h"
#include "platform/math/Ray.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

// A view into the scene. It looks along its node's forward (+z); screen points are in pixels
// from the bottom left, with z the distance in front of the camera.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f; // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;
    float depth = 0.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // The part of the screen it draws into, in 0…1 of the screen.
    glm::vec4 viewportRect{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    void reflect(Reflector& r) override;

    // The enabled camera on an active node tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Every enabled camera on an active node, lowest depth first.
    static std::vector<Camera*> allCameras();

    float aspect() const;
    glm::vec4 pixelRect() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;

    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    Ray screenPointToRay(const glm::vec2& screen) const;
};

} // namespace engine
