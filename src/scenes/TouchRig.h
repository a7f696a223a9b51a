#pragma once

namespace engine {
class Engine;
class Node;
class Scene;
} // namespace engine

namespace avicle {

class ControllerModes;
class DroneMovementScript;

// The flight scenes' touch controls: "Stik-Rig/Stik-Canvas/Stik-Panel" holding the two joystick
// pairs (modes 1 and 2) and the two button sets (modes 3 and 4), and the controller-mode screen
// that chooses among them. Returns the screen's component.
ControllerModes& buildTouchRig(engine::Scene& scene);

// Sets a drone up for the rig: sticks as its source, the right stick's vertical axis climbing,
// and the keyboard mapped onto the same axes (W/S, A/D, I/K, J/L).
void flyWithRig(engine::Engine& engine, DroneMovementScript& drone);

} // namespace avicle
