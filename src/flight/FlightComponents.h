#pragma once

namespace avicle {

// Adds the flight, input and camera components to the component registry; safe to call twice.
void registerFlightComponents();

} // namespace avicle
