#pragma once

namespace avicle {

// Registers the online game's component classes and its settings asset. Safe to call more than
// once.
void registerMultiplayerComponents();

} // namespace avicle
