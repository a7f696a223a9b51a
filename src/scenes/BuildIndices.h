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
inline constexpr int ARScene = 5;
inline constexpr int ARScene1 = 6;
inline constexpr int DroneRace3D = 7;
inline constexpr int MoonScene = 8;
inline constexpr int SceneDay = 9;
inline constexpr int Workshop = 10;
inline constexpr int CityScene = 11;
inline constexpr int Residential = 12;
inline constexpr int Lobby = 13;
inline constexpr int DroneSelection = 14;
} // namespace BuildIndex

} // namespace avicle
