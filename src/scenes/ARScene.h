#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace avicle {

// "ARScene" (free flight and the lessons) and "ARScene 1" (its second variant): the simulated
// augmented-reality session over a living room, the placement indicator, the spawner with the
// drone, the out-of-view arrow, the lesson texts and panels, and the stick rig.
void registerARScenes();

// The shared part of both scenes; returns the spawner's node.
engine::Node& buildARScene(engine::Scene& scene);

} // namespace avicle
