#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsStore;

enum class ScoreOrder { LowerIsBetter, HigherIsBetter };

// One leaderboard of the game: the name the game uses, the platform's identifier and which
// scores rank first.
struct LeaderboardInfo {
    std::string_view name;
    std::string_view id;
    ScoreOrder order;
};

// The one table mapping the game's leaderboard names to platform identifiers.
const std::vector<LeaderboardInfo>& leaderboardTable();
// By name or by identifier; null when neither matches.
const LeaderboardInfo* findLeaderboard(std::string_view nameOrId);

// The platform identifiers by role, for code that reports by identifier.
namespace LeaderboardIds {
inline constexpr std::string_view ResidentialDelivery = "avicle_leaderboard_residential_delivery";
inline constexpr std::string_view IndoorRace = "avicle_leaderboard_indoor_race";
inline constexpr std::string_view CityRace = "avicle_leaderboard_city_race";
inline constexpr std::string_view MoonRace = "avicle_leaderboard_moon_race";
} // namespace LeaderboardIds

// The local backend's scores: the best kLeaderboardEntries of each board, kept in the settings
// store under "GameServices.Leaderboard.<identifier>", best first.
inline constexpr std::size_t kLeaderboardEntries = 10;
std::string leaderboardKey(const LeaderboardInfo& board);
std::vector<std::int64_t> storedScores(const SettingsStore& store, const LeaderboardInfo& board);
// Adds a score in its place; the store keeps only the best entries.
void storeScore(SettingsStore& store, const LeaderboardInfo& board, std::int64_t score);

} // namespace engine
