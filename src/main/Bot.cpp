/*
 * Plays one networked race without a person, by driving the same menu components a player would
 * use. After loading the lobby it connects, enters a room and either readies up or, as master,
 * starts the game once the room is full. In the race scene it switches on the autopilot of its own
 * drone, waits for the score board and prints the standings. All of this happens in one frame loop
 * that looks its components up afresh, with a few flags so that one-time actions are not repeated.
 */
#include "main/Bot.h"

#include "multiplayer/CreateRoomMenu.h"
#include "multiplayer/FinalScoreUpdate.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerListingMenu.h"
#include "multiplayer/PlayerPosition.h"
#include "multiplayer/TestConnect.h"
#include "platform/core/Engine.h"
#include "platform/core/SettingsStore.h"
#include "platform/net/Network.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "racing/RaceAutopilot.h"
#include "racing/TrackManager.h"
#include "scenes/Scenes.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace avicle {

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Bots fly faster than the clock on the wall: four game seconds to one.
constexpr double kSpeedUp = 4.0;

// Gives the first object found of a type, or null when the scene has none.
template <class T> T* first(Engine& e) {
    auto found = e.findObjectsOfType<T>(true);
    return found.empty() ? nullptr : found.front();
}

std::string textOf(const Ref<Text>& t) {
    return t ? t->text : std::string();
}

// Every member but the master is ready on the master's list, and the room is as full as asked.
bool readyToStart(PlayerListingMenu& list, int players) {
    // Both the network's player count and the menu's rows must reach the number asked for, so the
    // start waits until the list on screen has caught up with the room.
    if (static_cast<int>(Network::playerList().size()) < players) return false;
    if (static_cast<int>(list._listings.size()) < players) return false;
    for (const Ref<PlayerListing>& row : list._listings)
        if (row && row->Player() != Network::localPlayer() && !row->Ready) return false;
    return true;
}

} // namespace

// Returns 0 once the standings are printed and 1 on a timeout, a failed connection or a lobby
// without the expected controls. Standings go to out; diagnostics go to err.
int runBot(const BotOptions& options, std::ostream& out, std::ostream& err) {
    registerAll();
    EngineOptions engineOptions;
    engineOptions.settings = SettingsStore::memory();
    Engine engine(std::move(engineOptions));
    // Bots of one room are processes started alike: each draws its own spawn point.
    engine.random().seedAnew();
    // Info messages pass only in verbose mode; warnings and errors are written regardless. The
    // captured references are this function's parameters, so they outlive the engine.
    engine.log().addSink([&err, &options](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && !options.verbose) return;
        err << (level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "log: ") << text
            << "\n";
    });
    // Set before the lobby loads, so the address is in place by the time the connection is made.
    if (!options.server.empty()) engine.settings().setString(kServerAddressKey, options.server);
    const int players = std::max(1, options.players);

    engine.loadSceneNow("Lobby");
    // Gives the lobby one frame to run before its connect screen is searched for.
    engine.frame(kFrame);
    auto* connect = first<TestConnect>(engine);
    if (!connect || !connect->nameInputField) {
        err << "the lobby has no connect screen\n";
        return 1;
    }
    if (!options.nickname.empty()) connect->nameInputField->setText(options.nickname);
    connect->ConnectToServer();

    enum class Step { Connecting, Joining, InRoom, Racing, Finished } step = Step::Connecting;
    bool askedToJoin = false, readied = false, started = false, spawnTold = false;
    // A start time in the past lets the first attempt through at once: at game time 0 the
    // difference is already 10, above the one second required between attempts.
    double lastStartTry = -10.0, lastWhereabouts = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (long frame = 0;; ++frame) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        // The limit counts wall time, not game time, and is checked ahead of each frame, so it
        // ends a bot stuck at any step.
        if (wall > options.seconds) {
            err << "the race did not finish within " << options.seconds << " seconds\n";
            return 1;
        }
        // Keep to the speed-up: the frames may not run ahead of the wall clock's share.
        const double due = static_cast<double>(frame) * kFrame / kSpeedUp;
        // Frame 240 stands for four game seconds and is due after one wall second, so at 0.9 the
        // loop sleeps 0.1. A loop that has fallen behind skips the sleep and catches up.
        if (due > wall) std::this_thread::sleep_for(std::chrono::duration<double>(due - wall));
        engine.frame(kFrame);
        const std::string scene = engine.activeSceneName();

        if (scene == "Lobby") {
            // The first frames may still report Disconnected after ConnectToServer, so this counts
            // as a failure only after frame 5.
            if (!Network::isConnected() && !askedToJoin && Network::service().state() == ClientState::Disconnected &&
                frame > 5) {
                err << "could not connect to the room server\n";
                return 1;
            }
            if (Network::inLobby() && !askedToJoin) {
                auto* create = first<CreateRoomMenu>(engine);
                if (!create || !create->_roomName) {
                    err << "the lobby has no create button\n";
                    return 1;
                }
                // The master and the others take this same path with the same room name; which
                // role a bot has is asked of the network afterwards.
                create->_roomName->setText(options.room);
                create->OnClick_CreateRoom();
                askedToJoin = true;
                step = Step::Joining;
            }
            auto* list = first<PlayerListingMenu>(engine);
            if (!Network::inRoom() || !list || !list->isActiveAndEnabled()) continue;
            if (step != Step::InRoom && options.verbose)
                err << "log: in the room" << (Network::isMasterClient() ? " as its master" : "") << "\n";
            step = Step::InRoom;
            if (!Network::isMasterClient()) {
                // The flag keeps the button from being pressed again on each later frame in the
                // room.
                if (!readied) {
                    list->OnClick_ReadyUp();
                    readied = true;
                }
            } else if (!started && engine.time().time - lastStartTry > 1.0 && readyToStart(*list, players)) {
                // started is set only when the race scene appears, so an attempt that has no
                // effect is repeated after more than one game second.
                lastStartTry = engine.time().time;
                list->OnClick_StartGame();
            }
            continue;
        }

        // Frames in other scenes, such as one passed through on the way to the race, need nothing
        // done.
        if (scene != "NetworkRace") continue;
        started = true;
        auto* spawner = first<NetworkInstantiate>(engine);
        auto* track = first<TrackManager>(engine);
        if (!spawnTold && spawner && spawner->InstantiatedObj && options.verbose) {
            const glm::vec3 at = spawner->InstantiatedObj->position();
            err << "log: spawned at " << at.x << " " << at.y << " " << at.z << "\n";
            spawnTold = true;
        }
        // Racing begins once the bot's own drone exists and the track is active, and the step
        // check makes this happen a single time.
        if (step != Step::Racing && step != Step::Finished && spawner && spawner->InstantiatedObj && track &&
            track->node().activeInHierarchy()) {
            if (auto* pilot = spawner->InstantiatedObj->getComponent<RaceAutopilot>()) pilot->setEnabled(true);
            step = Step::Racing;
            if (options.verbose) err << "log: racing\n";
            lastWhereabouts = engine.time().time;
        }
        // Now and then where the drone is, so that a bot that never finishes shows where it stuck.
        if (step == Step::Racing && options.verbose && track && engine.time().time - lastWhereabouts >= 5.0) {
            lastWhereabouts = engine.time().time;
            if (spawner && spawner->InstantiatedObj) {
                const glm::vec3 at = spawner->InstantiatedObj->position();
                err << "log: at " << at.x << " " << at.y << " " << at.z;
            } else {
                err << "log: no drone of its own";
            }
            err << ", gate " << track->waypointCounter << " next\n";
        }
        auto* board = first<FinalScoreUpdate>(engine);
        // The score board becoming active is the sign that the race is over; it is looked for only
        // after the bot has been racing.
        if (step == Step::Racing && board && board->content && track && track->scoreBoard &&
            track->scoreBoard->activeSelf())
            step = Step::Finished;
        if (step != Step::Finished || !board->content) continue;
        const std::size_t rows = board->content->childCount();
        // Waits for as many rows as the smaller of the players asked for and those still in the
        // room: with 4 asked for and 3 left, three rows are enough.
        if (static_cast<int>(rows) < std::min(players, static_cast<int>(Network::playerList().size()))) continue;
        for (std::size_t i = 0; i < rows; ++i) {
            auto* row = board->content->child(i)->getComponent<PlayerPosition>();
            if (row) out << textOf(row->positionText) << " " << textOf(row->nameText) << " " << textOf(row->timeText) << "\n";
        }
        // The standings are flushed before the connection is closed, and one more frame is run
        // after the disconnect so that the engine can act on it.
        out.flush();
        Network::disconnect();
        engine.frame(kFrame);
        return 0;
    }
}

} // namespace avicle
