#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {
class Material;
class MeshRenderer;
class Node;
} // namespace engine

namespace avicle {

// Pieces that the scenes' 3-D models repeat: a shape placed under a node, and its materials.

// A material of one colour; with an emission colour it glows.
std::shared_ptr<engine::Material> colourMaterial(const std::string& name, glm::vec4 colour,
                                                 glm::vec4 emission = glm::vec4(0.0f));

// A child of `parent` drawing `mesh` with `material`, at `at` (local), scaled to `scale` and
// turned by `euler` degrees.
engine::MeshRenderer& shape(engine::Node& parent, const std::string& name, engine::PrimitiveMesh mesh,
                            glm::vec3 at, glm::vec3 scale, std::shared_ptr<engine::Material> material,
                            glm::vec3 euler = glm::vec3(0.0f));

} // namespace avicle
