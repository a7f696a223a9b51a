#pragma once

namespace avicle {

// The build order of the scenes: the menu first, the networked race second (the room's master
// loads it for everybody by this index), then the others.
namespace BuildIndex {
inline constexpr int Main = 0;
inline constexpr int NetworkRace = 1;
inline constexpr int FlightTest = 2;
inline constexpr int Programming = 3;
inline constexpr int Demo = 4;
} // namespace BuildIndex

} // namespace avicle
