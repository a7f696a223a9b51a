#pragma once

namespace avicle {

// The online race at build index 1: every member's spawner, the master's countdown, the colour
// panel, start screen and top bar, the track switched on at the start, and the results board.
// Also the networked drones "Net/Racer", "Net/Scout" and "Net/Heavy".
void registerNetworkRaceScene();

} // namespace avicle
