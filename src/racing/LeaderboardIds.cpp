#include "racing/LeaderboardIds.h"

#include "platform/services/GameServices.h"

#include <string>

namespace avicle {

using namespace engine;

void registerLeaderboards() {
    LeaderboardRegistry& r = LeaderboardRegistry::global();
    // The scores screen calls each board by what a player did there.
    const auto add = [&r](std::string_view name, std::string_view id, ScoreOrder order, const char* unit,
                          const char* title) { r.add({std::string(name), std::string(id), order, unit, title}); };
    add(LeaderboardNames::MoonRace, LeaderboardIds::MoonRace, ScoreOrder::LowerIsBetter, " sec", "Moon race");
    add(LeaderboardNames::CityRace, LeaderboardIds::CityRace, ScoreOrder::LowerIsBetter, " sec", "City race");
    add(LeaderboardNames::IndoorRace, LeaderboardIds::IndoorRace, ScoreOrder::LowerIsBetter, " sec", "Indoor race");
    add(LeaderboardNames::ResidentialDelivery, LeaderboardIds::ResidentialDelivery, ScoreOrder::HigherIsBetter,
        " deliveries", "Parcel delivery");
    // The local entries carry the player's nickname; until a nickname is set it is the game's
    // default one.
    GameServices::setPlayerNameSource([] { return std::string(kDefaultNickName); });
}

} // namespace avicle
