#pragma once

#include <glm/glm.hpp>

namespace engine {
class MeshRenderer;
class Node;
} // namespace engine

namespace avicle {

// The drone every flying mode uses, registered as "Drones/Drone", and its spark effect
// "Effects/Sparks".
void registerDroneTemplate();
// Builds that drone under `root` (for templates made from it).
void buildDrone(engine::Node& root);

// The drone's body: mass × drag = 48 lets the forces settle at the speed caps (10 forward,
// about 5 sideways), and a mass of 25 leaves full climb (450) well above the weight, so the
// drone rises at about 2.7 m/s. Hover takes exactly 25 × 9.81.
inline constexpr float kDroneMass = 25.0f;
inline constexpr float kDroneDrag = 1.92f;

// The coloured body of the model, "Model/AnimatedModel/DroneBody": the colour chooser and the
// "change colour" block recolour its material.
inline constexpr const char* kDroneBodyNode = "DroneBody";
inline constexpr const char* kDroneBodyMaterial = "DroneBody";
inline constexpr glm::vec4 kDroneBodyColour{1.0f, 0.55f, 0.1f, 1.0f};
// The body's renderer on a drone made from the template; null on anything else.
engine::MeshRenderer* droneBodyRenderer(engine::Node& drone);

} // namespace avicle
