/*
 * Finds the scene's cameras and converts points between world, viewport and screen pixels. The
 * conversions build on one another: pixelRect() scales the viewport by the screen size, aspect()
 * comes from that, and projectionMatrix() uses the aspect. screenToWorldPoint() undoes the
 * projection by hand instead of inverting the matrix, so a change to the projection has to be made
 * in both places.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Camera::reflect(Reflector& r) {
    r.field("fieldOfView", fieldOfView);
    r.field("nearClipPlane", nearClipPlane);
    r.field("farClipPlane", farClipPlane);
    r.field("cullingMask", cullingMask);
    r.field("depth", depth);
    r.field("orthographic", orthographic);
    r.field("orthographicSize", orthographicSize);
    r.field("viewportRect", viewportRect);
    r.field("backgroundColor", backgroundColor);
}

Camera* Camera::main() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    Camera* found = nullptr;
    e->forEachNode(
        [&](Node& n) {
            // Returning true goes on to the next node and false ends the walk, so the first
            // enabled camera met wins.
            if (!n.compareTag("MainCamera")) return true;
            for (Camera* c : n.getComponents<Camera>()) {
                if (c->enabled()) {
                    found = c;
                    return false;
                }
            }
            return true;
        },
        false);
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (Engine* e = Engine::current()) {
        for (Camera* c : e->findObjectsOfType<Camera>())
            if (c->enabled()) out.push_back(c);
    }
    // A stable sort keeps cameras of equal depth in the order the search gave them.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {viewportRect.x * w, viewportRect.y * h, viewportRect.z * w, viewportRect.w * h};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the visible height: size 5 shows 10 units vertically and, at
        // aspect 2, 20 across.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The node's scale is left out, so a scaled node does not distort the view.
    const glm::mat4 camToWorld =
        glm::translate(glm::mat4(1.0f), node().position()) * glm::mat4_cast(node().rotation());
    return glm::inverse(camToWorld);
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // Avoids dividing by zero for points in the camera's own plane, where the perspective w is 0.
    const float w = std::abs(clip.w) > 1e-9f ? clip.w : 1e-9f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 vp = worldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    // Maps pixels to −1…1 across the rectangle: with its left edge at 0 and a width of 800, x =
    // 600 gives 0.5. An empty rectangle gives 0, its middle.
    const float nx = r.z > 0 ? (screen.x - r.x) / r.z * 2.0f - 1.0f : 0.0f;
    const float ny = r.w > 0 ? (screen.y - r.y) / r.w * 2.0f - 1.0f : 0.0f;
    glm::vec3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        // Half the visible height at distance z is z · tan(fov / 2): about 5.77 at 60° and z = 10.
        view = {nx * screen.z * t * aspect(), ny * screen.z * t, screen.z};
    }
    return node().position() + node().rotation() * view;
}

Ray Camera::screenPointToRay(const glm::vec2& screen) const {
    // Unprojecting the same pixel at both clip distances gives a direction that suits either
    // projection; the two distances must differ, or there is nothing to normalise.
    const glm::vec3 nearPoint = screenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const glm::vec3 farPoint = screenToWorldPoint({screen.x, screen.y, farClipPlane});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

} // namespace engine
