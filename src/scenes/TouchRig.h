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
// that chooses among them. Returns the screen's component. In mode 1 "Joystick-Left" climbs and
// descends with its up and down directions and turns with left and right; "Joystick-Right" flies
// forward and back with up and down and sideways with left and right.
ControllerModes& buildTouchRig(engine::Scene& scene);

// Sets a drone up for the rig: sticks as its source, analogue climbing, and the keyboard mapped
// onto the same axes (W/S, A/D fly; I/K climb and descend, J/L turn).
void flyWithRig(engine::Engine& engine, DroneMovementScript& drone);

} // namespace avicle
