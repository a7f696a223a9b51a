#pragma once

#include "editor/ZR_Spot.h"

#include <string>

namespace avicle {

// Sits on a programming environment's content area: a block dropped on it lies loose there.
class ZR_SpotProgrammingEnv : public ZR_Spot {
    ENGINE_COMPONENT(ZR_SpotProgrammingEnv)
public:
    glm::vec2 DropPosition() override { return {0.0f, 0.0f}; }
    std::string Type() const { return "programmingEnv"; }
    // Takes the dragged thing in, keeping where it stands (a scene may bind it to pointer-up).
    void OnPointerUp();
};

} // namespace avicle
