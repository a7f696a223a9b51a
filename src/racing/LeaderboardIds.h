#pragma once

#include <string_view>

namespace avicle {

// The platform's leaderboard identifiers, by role.
namespace LeaderboardIds {
inline constexpr std::string_view ResidentialDelivery = "avicle_leaderboard_residential_delivery";
inline constexpr std::string_view IndoorRace = "avicle_leaderboard_indoor_race";
inline constexpr std::string_view CityRace = "avicle_leaderboard_city_race";
inline constexpr std::string_view MoonRace = "avicle_leaderboard_moon_race";
} // namespace LeaderboardIds

// The names the game reports to; each maps to one identifier above.
namespace LeaderboardNames {
inline constexpr std::string_view MoonRace = "MoonRace";
inline constexpr std::string_view CityRace = "CityRace";
inline constexpr std::string_view IndoorRace = "IndoorRace";
inline constexpr std::string_view ResidentialDelivery = "ResidentialDelivery";
} // namespace LeaderboardNames

// The player's name before they choose a nickname.
inline constexpr std::string_view kDefaultNickName = "DroneAvicle";

// Tells the game services about the four boards (times rank lowest first, deliveries highest
// first) and whose name goes on the local entries. Safe to call more than once.
void registerLeaderboards();

} // namespace avicle
