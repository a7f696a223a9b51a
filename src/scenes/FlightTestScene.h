#pragma once

namespace avicle {

// "FlightTest": a floor, the drone flown by keys and by the stick rig, a follow camera.
void registerFlightTestScene();

} // namespace avicle
