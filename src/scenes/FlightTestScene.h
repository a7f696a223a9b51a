#pragma once

namespace avicle {

// "FlightTest": a ground with a grid, a few obstacles and a gate, the drone flown by keys and by
// the stick rig, the chase camera under a sky.
void registerFlightTestScene();

} // namespace avicle
