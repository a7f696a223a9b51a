/*
 * Answers sign-in, alerts, score reports and leaderboard screens locally and at once. The static
 * calls find the current engine's system object, which holds the signed-in flag, the records of
 * alerts and screens, and the score store. A score passes the name lookup, then the sign-in check,
 * then goes to the store with the player's name and the day, and the callback hears the outcome
 * last. Scores and screens need a successful initialize() first; alerts and reading entries do
 * not.
 */
#include "platform/services/GameServices.h"

#include "platform/core/Engine.h"
#include "platform/services/ServicesOverlay.h"

#include <ctime>

namespace engine {

namespace {

// Callbacks go through here so that a standard exception thrown by the game's code ends in the log
// instead of unwinding into the services. An empty callback is allowed.
void tell(const std::function<void(bool)>& done, bool ok) {
    if (!done) return;
    try {
        done(ok);
    } catch (const std::exception& e) {
        Engine::current()->log().write(LogLevel::Error, std::string("Game services callback: ") + e.what());
    }
}

// Leaderboard names reach the log; odd characters are shown as '?'.
std::string printable(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200))
        out += (static_cast<unsigned char>(c) < 32 || c == 127) ? '?' : c;
    return out;
}

const LeaderboardInfo* knownBoard(std::string_view name, Log& log) {
    const LeaderboardInfo* board = findLeaderboard(name);
    if (!board) log.write(LogLevel::Error, "Game services: no leaderboard named \"" + printable(name) + "\"");
    return board;
}

std::string calendarDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date takes 10 characters, such as "2026-12-23", plus the closing null, so 16 are enough.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A static inside a function is built on first use, whatever the order in which other globals
// start. The source is therefore one for the process and outlives any single engine.
std::function<std::string()>& playerNameSource() {
    static std::function<std::string()> source;
    return source;
}

} // namespace

GameServicesSystem::GameServicesSystem(Engine& engine)
    : EngineModule(engine), today(calendarDay), overlay_(std::make_unique<ServicesOverlay>(engine)) {
    // The default presenters capture this and reach the overlay only when called; replacing or
    // clearing them leaves the records as they are.
    presentAlert = [this](const NativeAlert& a) { overlay_->showAlert(a); };
    presentLeaderboards = [this](const LeaderboardInfo* board) { overlay_->showLeaderboards(board); };
}

// Defined here because the header only declares ServicesOverlay, and deleting it through the
// unique_ptr needs the full type.
GameServicesSystem::~GameServicesSystem() = default;

LeaderboardStore& GameServicesSystem::leaderboards() {
    // The store is created on first use. From then on the in-memory switch has no effect, which is
    // why it must be set earlier.
    if (!leaderboards_) {
        leaderboards_ = leaderboardsInMemory_ ? LeaderboardStore::memory(engine_.log())
                                              : LeaderboardStore::open(engine_.paths().userDir / "leaderboards.sqlite",
                                                                       engine_.log());
    }
    return *leaderboards_;
}

void GameServices::setPlayerNameSource(std::function<std::string()> source) {
    playerNameSource() = std::move(source);
}

std::string GameServices::playerName() {
    std::string name = playerNameSource() ? playerNameSource()() : std::string();
    // An unset source and one that returns an empty name both give "Player", so entries are not
    // stored under a blank name.
    return name.empty() ? std::string("Player") : name;
}

GameServicesSystem& GameServices::system() {
    return Engine::current()->module<GameServicesSystem>();
}

bool GameServices::isInitialized() {
    Engine* e = Engine::current();
    return e && e->module<GameServicesSystem>().initialized;
}

void GameServices::initialize(std::function<void(bool)> done) {
    GameServicesSystem& s = system();
    if (s.initialized) {
        tell(done, true);
        return;
    }
    Engine& e = *Engine::current();
    // A missing setting reads as 1, so sign-in succeeds by default. A refusal leaves initialized
    // false, and a later call reads the setting again.
    const bool allowed = e.settings().getInt("GameServices.SignIn", 1) != 0;
    s.initialized = allowed;
    e.log().write(allowed ? LogLevel::Info : LogLevel::Warning,
                  allowed ? "Game services: signed in" : "Game services: sign-in failed");
    tell(done, allowed);
}

void GameServices::showNativeAlert(std::string_view title, std::string_view message) {
    GameServicesSystem& s = system();
    // Recorded before it is shown, so the alert is kept even with a null presenter. The presenter
    // gets a reference into the alerts vector, which a further alert may move.
    s.alerts.push_back({std::string(title), std::string(message)});
    Engine::current()->log().write(LogLevel::Info,
                                   "Alert: " + std::string(title) + ": " + std::string(message));
    if (s.presentAlert) s.presentAlert(s.alerts.back());
}

void GameServices::reportScore(std::int64_t score, std::string_view leaderboard,
                               std::function<void(bool)> done) {
    Engine& e = *Engine::current();
    GameServicesSystem& s = e.module<GameServicesSystem>();
    const LeaderboardInfo* board = knownBoard(leaderboard, e.log());
    if (!board) {
        tell(done, false);
        return;
    }
    // The board is looked up before this test, so an unknown name is logged as an error even when
    // nobody is signed in.
    if (!s.initialized) {
        e.log().write(LogLevel::Info, "Game services: not signed in; score for " + std::string(board->name) +
                                          " not reported");
        tell(done, false);
        return;
    }
    // The day comes from the replaceable source; if that was cleared, the device's calendar is
    // used.
    s.leaderboards().submit(*board, score, playerName(), s.today ? s.today() : calendarDay());
    e.log().write(LogLevel::Info, "Game services: score " + std::to_string(score) + " reported to " +
                                      std::string(board->name));
    tell(done, true);
}

void GameServices::showLeaderboards() {
    GameServicesSystem& s = system();
    if (!s.initialized) return;
    s.leaderboardScreens.emplace_back();
    // A null board stands for the screen of all boards, matching the empty string just recorded.
    if (s.presentLeaderboards) s.presentLeaderboards(nullptr);
}

void GameServices::showLeaderboard(std::string_view leaderboard) {
    Engine& e = *Engine::current();
    GameServicesSystem& s = e.module<GameServicesSystem>();
    const LeaderboardInfo* board = knownBoard(leaderboard, e.log());
    if (!board || !s.initialized) return;
    // Records the board's own name rather than the caller's text, so opening it by identifier
    // leaves the same record.
    s.leaderboardScreens.emplace_back(board->name);
    if (s.presentLeaderboards) s.presentLeaderboards(board);
}

std::vector<LeaderboardEntry> GameServices::entries(std::string_view leaderboard) {
    // Looked up without logging: an unknown board gives an empty list and does not cause the store
    // to be opened.
    const LeaderboardInfo* board = findLeaderboard(leaderboard);
    if (!board) return {};
    return system().leaderboards().top(*board);
}

std::vector<std::int64_t> GameServices::scores(std::string_view leaderboard) {
    std::vector<std::int64_t> out;
    for (const LeaderboardEntry& entry : entries(leaderboard))
        out.push_back(entry.score);
    return out;
}

const std::vector<NativeAlert>& GameServices::alerts() {
    return system().alerts;
}

} // namespace engine
