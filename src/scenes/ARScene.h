#pragma once

namespace engine {
class Node;
class Scene;
} // namespace engine

namespace avicle {

// "ARScene" (free flight and the lessons) and "ARScene 1" (the invasion mission): the simulated
// augmented-reality session, the placement indicator, the spawner with the drone, the
// out-of-view arrow, the lesson texts and panels, and the stick rig; the first over a living
// room, the second over a park with the mission's objects.
void registerARScenes();

// Either scene; returns the spawner's node.
engine::Node& buildARScene(engine::Scene& scene, bool mission);

} // namespace avicle
