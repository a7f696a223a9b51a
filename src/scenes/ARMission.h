#pragma once

#include "platform/render/Mesh.h"

#include <glm/glm.hpp>
#include <string>

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace avicle {

// The invasion mission's part of "ARScene 1": a park instead of the living room, the gun on the
// drone with its muzzle and aiming marker, the ship and landing-marker templates, the mission
// manager with its end panel, the tutorial with its panel, the fire button, the score, the
// mini-map and the spawn button.
void buildARPark(engine::Scene& scene);
// A shape of one colour under `parent`, for both augmented-reality scenes' models.
engine::Node& solid(engine::Node& parent, const std::string& name, engine::PrimitiveMesh mesh, glm::vec3 at,
                    glm::vec3 size, glm::vec4 colour);
void buildARMission(engine::Scene& scene, engine::Node& drone, engine::Node& canvas, engine::Node& spawner);

} // namespace avicle
