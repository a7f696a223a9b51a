#include "racing/LeaderboardIds.h"

#include "platform/services/GameServices.h"

#include <string>

namespace avicle {

using namespace engine;

void registerLeaderboards() {
    LeaderboardRegistry& r = LeaderboardRegistry::global();
    const auto add = [&r](std::string_view name, std::string_view id, ScoreOrder order, const char* unit) {
        r.add({std::string(name), std::string(id), order, unit});
    };
    add(LeaderboardNames::MoonRace, LeaderboardIds::MoonRace, ScoreOrder::LowerIsBetter, " sec");
    add(LeaderboardNames::CityRace, LeaderboardIds::CityRace, ScoreOrder::LowerIsBetter, " sec");
    add(LeaderboardNames::IndoorRace, LeaderboardIds::IndoorRace, ScoreOrder::LowerIsBetter, " sec");
    add(LeaderboardNames::ResidentialDelivery, LeaderboardIds::ResidentialDelivery, ScoreOrder::HigherIsBetter,
        "");
    // The local entries carry the player's nickname; until a nickname is set it is the game's
    // default one.
    GameServices::setPlayerNameSource([] { return std::string(kDefaultNickName); });
}

} // namespace avicle
