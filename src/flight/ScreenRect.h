#pragma once

#include <glm/glm.hpp>

namespace engine {
class Reflector;
}

namespace avicle {

// A rectangle in percent of the screen, origin top left: left and top edges inside, right and
// bottom edges outside.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(const glm::vec2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    void reflect(engine::Reflector& r);
};

} // namespace avicle
