#pragma once

namespace avicle {

// The drone every flying mode uses, registered as "Drones/Drone", and its spark effect
// "Effects/Sparks".
void registerDroneTemplate();

// The drone's body: heavy enough that its forces level off at the speed caps, with enough
// drag to settle there (see the template's builder).
inline constexpr float kDroneMass = 40.0f;
inline constexpr float kDroneDrag = 1.2f;

} // namespace avicle
