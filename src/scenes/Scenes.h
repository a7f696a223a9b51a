#pragma once

namespace avicle {

// Registers every scene, template and component class of the game with the process-wide
// registries. Safe to call more than once.
void registerAll();

} // namespace avicle
