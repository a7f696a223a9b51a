#pragma once

#include "platform/core/EngineModule.h"
#include "platform/services/LeaderboardStore.h"
#include "platform/services/Leaderboards.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NativeAlert {
    std::string title;
    std::string message;
};

class ServicesOverlay;

// The game services of one engine, on a local backend: sign-in succeeds unless the setting
// "GameServices.SignIn" holds 0; scores go to the local leaderboards, an SQLite file in the user
// folder ("leaderboards.sqlite"), under the local player's name and the day. Everything is
// answered at once, on the main thread.
class GameServicesSystem : public EngineModule {
public:
    explicit GameServicesSystem(Engine& engine);
    ~GameServicesSystem() override;

    bool initialized = false;
    // Every alert shown and every leaderboard screen opened ("" for the screen of all boards).
    std::vector<NativeAlert> alerts;
    std::vector<std::string> leaderboardScreens;

    // How alerts and leaderboard screens are shown: on the overlay unless replaced; null
    // records them only.
    std::function<void(const NativeAlert&)> presentAlert;
    std::function<void(const LeaderboardInfo* board)> presentLeaderboards;
    ServicesOverlay& overlay() { return *overlay_; }

    // Keeps the leaderboards in memory instead of the file (scripts, dumps); before first use.
    void keepLeaderboardsInMemory() { leaderboardsInMemory_ = true; }
    LeaderboardStore& leaderboards();
    // The day a score is made, "2026-12-23"; the device's calendar unless replaced.
    std::function<std::string()> today;

private:
    std::unique_ptr<ServicesOverlay> overlay_;
    std::unique_ptr<LeaderboardStore> leaderboards_;
    bool leaderboardsInMemory_ = false;
};

// The game's view of the services of the current engine.
class GameServices {
public:
    static bool isInitialized();
    // Initialisation with sign-in; `done` hears whether it worked. Already initialised: nothing
    // is done again and `done` hears true.
    static void initialize(std::function<void(bool)> done = {});
    // A dialog with one button; also recorded.
    static void showNativeAlert(std::string_view title, std::string_view message);
    // To a leaderboard by name ("MoonRace") or identifier. Not initialised: nothing is stored and
    // `done` hears false; a name that is no leaderboard is logged and ignored the same way.
    static void reportScore(std::int64_t score, std::string_view leaderboard,
                            std::function<void(bool)> done = {});
    // The screen of all leaderboards, or of one by name; only while initialised.
    static void showLeaderboards();
    static void showLeaderboard(std::string_view leaderboard);

    // The local entries of a board, best first (empty for an unknown board).
    static std::vector<LeaderboardEntry> entries(std::string_view leaderboard);
    static std::vector<std::int64_t> scores(std::string_view leaderboard);
    // Whose scores the local backend records: the game tells it (the player's nickname).
    static void setPlayerNameSource(std::function<std::string()> source);
    static std::string playerName();
    static const std::vector<NativeAlert>& alerts();
    static GameServicesSystem& system();
};

// The platform's social interface over the same services: the local user is authenticated once
// the services are initialised; reports go by leaderboard identifier.
class Social {
public:
    static bool localUserAuthenticated() { return GameServices::isInitialized(); }
    static void reportScore(std::int64_t score, std::string_view leaderboardId,
                            std::function<void(bool)> done = {}) {
        GameServices::reportScore(score, leaderboardId, std::move(done));
    }
};

} // namespace engine
