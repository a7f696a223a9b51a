#pragma once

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
void buildARMission(engine::Scene& scene, engine::Node& drone, engine::Node& canvas, engine::Node& spawner);

} // namespace avicle
