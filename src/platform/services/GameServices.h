#pragma once

#include "platform/core/EngineModule.h"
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
// "GameServices.SignIn" holds 0; scores go to the local leaderboards in the settings store.
// Everything is answered at once, on the main thread.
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

private:
    std::unique_ptr<ServicesOverlay> overlay_;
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
    static std::vector<std::int64_t> scores(std::string_view leaderboard);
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
