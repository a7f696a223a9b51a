#pragma once

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Button;
class CanvasScaler;
class Component;
class Node;
class Scene;
} // namespace engine

namespace avicle {

// Pieces that many scenes' interfaces repeat.

// A screen-space canvas with its raycaster (and, once per scene, the event system), scaled from a
// 1280 by 720 layout to the screen (a portrait scene sets its own reference on the scaler).
engine::Node& overlayCanvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
// Scales a canvas from the 1280 by 720 layout to the screen, as `overlayCanvas` does.
engine::CanvasScaler& scaleToScreen(engine::Node& canvas);
// A rect node under `parent`, anchored at `anchor` of its parent, `size` big, `at` from there.
engine::Node& panel(engine::Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                    glm::vec2 size, const std::string& sprite = "panel");
// A labelled button whose click runs `method` of `target` (through its reflected operations).
engine::Button& button(engine::Node& parent, const std::string& name, const std::string& caption,
                       glm::vec2 anchor, glm::vec2 at, glm::vec2 size, engine::Component* target,
                       const std::string& method, const std::string& argument = "");

} // namespace avicle
