#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

namespace engine {

// The built-in shapes a MeshRenderer draws, at their usual sizes: a unit box and sphere
// (diameter 1), a cylinder and capsule 2 tall and 1 across standing on y, a 10 × 10 plane on
// x–z facing up and a unit quad on x–y facing −z.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad, Cone };

std::string_view primitiveMeshName(PrimitiveMesh mesh);

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
};

// Triangles with one normal per vertex; three indices per triangle, counter-clockwise seen from
// the side the normal points to.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;
    Aabb bounds;
};

// Built on first use and kept for the process.
const Mesh& primitiveMesh(PrimitiveMesh mesh);

} // namespace engine
