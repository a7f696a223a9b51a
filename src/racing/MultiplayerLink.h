#pragma once

#include <functional>

namespace avicle {

// What the race needs of the multiplayer service: whether it holds a connection (offline play
// never does), and where a networked finish takes the lap time (the results board's
// `FinalScoreUpdate.LastScoreUpdate`).
namespace MultiplayerLink {

bool connected();
// Replaces the networking service's answer (tests); unset, the service is asked.
void setConnectionProbe(std::function<bool()> probe);
// Calls `LastScoreUpdate` of the scene's results board with the lap time; false when the scene
// has none.
bool reportLapTime(float lapTime);

} // namespace MultiplayerLink

} // namespace avicle
