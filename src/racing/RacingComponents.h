#pragma once

namespace avicle {

// Makes the racing components known by class name and the leaderboards known to the game
// services. Safe to call more than once.
void registerRacingComponents();

} // namespace avicle
