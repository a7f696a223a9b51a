/*
 * Pairs each kind of score with its board identifier and sends it through one shared helper. The
 * methods are registered for reflection, so they can be called by name.
 */
#include "racing/PlayGameServices.h"

#include "platform/core/Reflection.h"
#include "platform/services/GameServices.h"
#include "racing/LeaderboardIds.h"

namespace avicle {

using namespace engine;

namespace {
void reportTo(std::string_view id, std::int64_t score) {
    // A score that comes before sign-in is dropped, not queued, and the caller is not told; the
    // empty callback ignores the outcome too.
    if (!Social::localUserAuthenticated()) return;
    Social::reportScore(score, id, [](bool) {});
}
} // namespace

void PlayGameServices::reflect(Reflector& r) {
    r.method("AddMoonScore", &PlayGameServices::AddMoonScore);
    r.method("AddCityScore", &PlayGameServices::AddCityScore);
    r.method("AddindoorScore", &PlayGameServices::AddindoorScore);
    r.method("AddDeliverScore", &PlayGameServices::AddDeliverScore);
    r.method("ShowLeaderBoard", &PlayGameServices::ShowLeaderBoard);
}

void PlayGameServices::AddMoonScore(std::int64_t score) {
    reportTo(LeaderboardIds::MoonRace, score);
}
void PlayGameServices::AddCityScore(std::int64_t score) {
    reportTo(LeaderboardIds::CityRace, score);
}
void PlayGameServices::AddindoorScore(std::int64_t score) {
    reportTo(LeaderboardIds::IndoorRace, score);
}
void PlayGameServices::AddDeliverScore(std::int64_t score) {
    reportTo(LeaderboardIds::ResidentialDelivery, score);
}

void PlayGameServices::ShowLeaderBoard() {
    // Nothing here waits for initialization, so the boards need another call once it has finished.
    if (GameServices::isInitialized())
        GameServices::showLeaderboards();
    else
        GameServices::initialize();
}

} // namespace avicle
