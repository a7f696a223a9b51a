#pragma once

#include <glm/glm.hpp>

namespace engine {

// An axis-aligned box in world space, by its centre and its half size.
struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};

    Bounds() = default;
    Bounds(const glm::vec3& c, const glm::vec3& size) : center(c), extents(size * 0.5f) {}
    static Bounds fromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    glm::vec3 size() const { return extents * 2.0f; }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    bool contains(const glm::vec3& p) const;
    bool intersects(const Bounds& other) const;
    // Grows the box so that it also holds `p` (or `other`).
    void encapsulate(const glm::vec3& p);
    void encapsulate(const Bounds& other);
};

} // namespace engine
