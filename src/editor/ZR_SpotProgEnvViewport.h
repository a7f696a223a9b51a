#pragma once

#include "editor/ZR_Spot.h"

#include <string>

namespace avicle {

// Sits on the viewport of a programming environment's scroll view; its first child is the
// content area.
class ZR_SpotProgEnvViewport : public ZR_Spot {
    ENGINE_COMPONENT(ZR_SpotProgEnvViewport)
public:
    glm::vec2 DropPosition() override { return {0.0f, 0.0f}; }
    std::string Type() const { return "programmingEnv"; }
    // Hands the dragged thing to the content area, keeping where it stands.
    void OnPointerUp();
};

} // namespace avicle
