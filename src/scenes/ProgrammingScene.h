#pragma once

namespace avicle {

// "Programming": one programming environment with its target drone, the six-button on-screen
// joystick, Play and Stop, and the block engine's managers.
void registerProgrammingScene();

} // namespace avicle
