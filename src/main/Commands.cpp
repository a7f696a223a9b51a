/*
 * Each command here registers the scenes first, since name lookups and scene loads go through the
 * registry that this fills. Except for the plain listing, a command then builds its own engine on
 * the stack, attaches a log sink and loads or runs something in it, so no engine outlives its
 * command. The settings choice made in the engine options has to agree with the one made for
 * leaderboards and the editor's program. Playing falls back to the headless demo when no window
 * opens. A bad scene name or a script window that cannot open gives 2, and a demo that cannot
 * finish its lap gives 1.
 */
#include "main/Commands.h"

#include "main/ScenarioRunner.h"
#include "main/SceneDump.h"
#include "main/UiScenarioHooks.h"
#include "editor/ZR_LastProgramKeeper.h"
#include "flight/CameraScript.h"
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"
#include "racing/RaceAutopilot.h"
#include "racing/TimeText.h"
#include "racing/TrackManager.h"
#include "scenes/PlaceholderScenes.h"
#include "platform/window/FrontEnd.h"
#include "platform/window/Inspector.h"
#include "scenes/Scenes.h"

#include <cstdio>
#include <iostream>
#include <ostream>

namespace avicle {

using namespace engine;

namespace {

// Only the settings store depends on the flag: memory when it is off, the engine's default store
// when it is on.
EngineOptions optionsFor(const CommandOptions& o) {
    EngineOptions e;
    if (!o.settingsFile) e.settings = SettingsStore::memory();
    return e;
}

// Errors and warnings always reach stderr; info lines only when asked for.
void attachLog(Engine& engine, std::ostream& err, bool verbose) {
    // The sink keeps a reference to the stream, so `err` must live as long as the engine may log.
    engine.log().addSink([&err, verbose](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && !verbose) return;
        err << (level == LogLevel::Error     ? "error: "
                : level == LogLevel::Warning ? "warning: "
                                             : "log: ")
            << text << "\n";
    });
}

// Scripts and dumps that run on a fresh settings store keep their leaderboards in memory too,
// and neither bring back nor keep the editor's last program, so that nothing of theirs stays
// behind in the user folder and nothing of an earlier run comes into them.
void matchUserFolderToSettings(Engine& engine, const CommandOptions& o) {
    // Tests the same flag as optionsFor(), so both must be given the same options; otherwise
    // settings and leaderboards would end up in different places.
    if (o.settingsFile) return;
    engine.module<GameServicesSystem>().keepLeaderboardsInMemory();
    ZR_LastProgramKeeper::SetKeeping(engine, false);
}

std::string sceneList() {
    std::string list;
    for (const auto* e : SceneRegistry::global().entries())
        list += (list.empty() ? "" : ", ") + e->name;
    return list;
}

// Audio is a parameter because it depends on the command and not on the user's options: scripts
// pass false, play passes true.
FrontEndOptions frontEndOptions(const CommandOptions& o, bool audio) {
    FrontEndOptions f;
    f.window.width = o.width;
    f.window.height = o.height;
    f.stats = o.stats;
    f.audio = audio;
    return f;
}

} // namespace

bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion is there to catch trailing text: "1280x720" fills three values and
    // passes, "1280x720p" fills four and is refused. A capital X is accepted too.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    // Each side must be from 1 to 16384. The outputs are written only after this check, so a
    // refused text leaves the caller's size as it was.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

int listScenes(std::ostream& out) {
    registerAll();
    for (const auto* e : SceneRegistry::global().entries())
        out << e->buildIndex << " " << e->name << (isPlaceholderScene(e->name) ? " (placeholder)" : "") << "\n";
    return 0;
}

int dumpSceneCommand(const std::string& name, std::ostream& out, std::ostream& err) {
    registerAll();
    // Checked before an engine is built, so a mistyped name costs nothing and gets the list of
    // valid ones.
    if (!SceneRegistry::global().find(name)) {
        err << "unknown scene '" << name << "'; registered scenes: " << sceneList() << "\n";
        return 2;
    }
    // Default options have settingsFile off, so a dump does not depend on the player's own
    // settings.
    Engine engine(optionsFor({}));
    matchUserFolderToSettings(engine, {});
    attachLog(engine, err, false);
    engine.loadSceneNow(name);
    // No frame is stepped between the load and the dump, so the JSON shows the scene as it was
    // loaded.
    out << dumpScene(engine.activeScene()).dump(2) << "\n";
    return 0;
}

int runScript(const std::string& file, const CommandOptions& options, std::ostream& out, std::ostream& err) {
    registerAll();
    installUiScenarioHooks();
    Engine engine(optionsFor(options));
    matchUserFolderToSettings(engine, options);
    attachLog(engine, err, options.verbose);
    if (!options.window) {
        ScenarioRunner runner(engine, out, err);
        return runner.runFile(file);
    }
    std::string error;
    FrontEndOptions fo = frontEndOptions(options, false);
    fo.window.vsync = false; // scripts step their frames as fast as they draw
    fo.window.resizable = false;
    std::unique_ptr<FrontEnd> front = FrontEnd::open(engine, fo, error);
    // A script that asked for a window does not fall back to running without one, unlike play().
    if (!front) {
        err << "cannot show the script in a window: " << error << "\n";
        return 2;
    }
    // A copy: the screenshot hook added below refers to this call's window and must not stay in
    // the shared defaults after the return.
    ScenarioHooks hooks = defaultScenarioHooks();
    hooks.screenshot = [&front](const std::string& png, std::string& why) { return front->screenshot(png, why); };
    // Declared after the window and the engine, so it is destroyed before both of the things its
    // hooks and commands use.
    ScenarioRunner runner(engine, out, err, hooks);
    return runner.runFile(file);
}

int runDemo(const CommandOptions& options, std::ostream& out) {
    registerAll();
    CommandOptions o = options;
    o.settingsFile = true; // the demo's best times and leaderboard are kept across runs
    Engine engine(optionsFor(o));
    // The demo has a single stream, so warnings and errors go in among its results.
    engine.log().addSink([&out, &options](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && !options.verbose) return;
        out << (level == LogLevel::Error     ? "error: "
                : level == LogLevel::Warning ? "warning: "
                                             : "log: ")
            << text << "\n";
    });
    out << "Avicle Drone Academy: headless demo (user folder " << engine.paths().userDir.filename().string()
        << ")\n";
    constexpr double kFrame = 1.0 / 60.0;
    // Signed in as the main menu would, then off to the indoor race.
    GameServices::initialize();
    engine.loadSceneNow("DroneRace3D");
    engine.frame(kFrame);
    auto* track = engine.findObjectOfType<TrackManager>();
    auto* chase = engine.findObjectOfType<CameraScript>();
    if (!track || !chase) {
        out << "the indoor race is missing its track or camera\n";
        return 1;
    }
    // A stored best of exactly 999 is shown as "none yet".
    out << "indoor race: " << track->waypointArray.size() << " gates; best time on start: "
        << (track->storedBest() == 999.0f ? std::string("none yet") : secondsText(track->storedBest())) << "\n";
    chase->Select();
    // Read after Select(), and may be null; the demo then ends with 1, as it does for a drone
    // without an autopilot.
    Node* drone = chase->ourDrone;
    auto* pilot = drone ? drone->getComponent<RaceAutopilot>() : nullptr;
    if (!pilot) {
        out << "the chosen drone has no autopilot\n";
        return 1;
    }
    out << "the autopilot flies " << drone->name() << " through the gates\n";
    pilot->setEnabled(true);
    int passed = 0;
    // At most 7200 frames, which is 120 seconds at 60 a second; the first finished lap ends the
    // loop early.
    for (int i = 0; i < 120 * 60 && pilot->lapsFlown < 1; ++i) {
        engine.frame(kFrame);
        // A gate was passed when the track's counter no longer matches our own count, wrapped to
        // the number of gates. With five gates, the step from 4 back to 0 makes `passed` 5, and 5
        // % 5 is 0 again, so the two agree until the next gate.
        if (track->waypointCounter != passed % static_cast<int>(track->waypointArray.size())) {
            ++passed;
            if (passed == 1)
                out << "  gate 1: the clock starts\n";
            else
                out << "  gate " << passed << " at " << secondsText(track->lapTime) << "\n";
        }
    }
    if (pilot->lapsFlown < 1) {
        out << "the lap was not finished in two minutes\n";
        return 1;
    }
    engine.frame(kFrame);
    out << "lap: " << secondsText(track->lapTime) << "\n";
    out << "best: " << secondsText(track->storedBest()) << "\n";
    out << "leaderboard IndoorRace:\n";
    int place = 0;
    // Places are numbered in the order the entries come; nothing is sorted here.
    for (const LeaderboardEntry& e : GameServices::entries("IndoorRace"))
        out << "  " << ++place << ". " << e.score << " sec  " << e.player << "  " << e.date << "\n";
    out << "after " << engine.time().frameCount << " frames (" << fixedText(engine.time().time, 2)
        << " s of game time)\n";
    return 0;
}

int play(const CommandOptions& options, std::ostream& out, std::ostream& err) {
    registerAll();
    installUiScenarioHooks();
    const SceneRegistry& scenes = SceneRegistry::global();
    if (!options.scene.empty() && !scenes.find(options.scene)) {
        err << "unknown scene '" << options.scene << "'; registered scenes: " << sceneList() << "\n";
        return 2;
    }
    EngineOptions eo;
    Engine engine(std::move(eo));
    // Of the commands here only this one reseeds, so play varies from run to run while scripts and
    // the demo keep the engine's own seeding.
    engine.random().seedAnew();
    attachLog(engine, err, options.verbose);
    std::string error;
    std::unique_ptr<FrontEnd> front = FrontEnd::open(engine, frontEndOptions(options, true), error);
    // The demo builds a second engine, flies its own race whatever scene was asked for, and its
    // result becomes the exit code.
    if (!front) {
        out << "no window (" << error << "); running the headless demo instead\n";
        return runDemo(options, out);
    }
    if (!options.scene.empty()) {
        engine.loadScene(options.scene);
    } else if (scenes.find("Main")) {
        engine.loadScene("Main");
    } else {
        std::vector<std::string> names;
        for (const auto* e : scenes.entries())
            names.push_back(e->name);
        // No scene is loaded on this path; the inspector gets the names to choose from.
        front->inspector().setSceneChoices(std::move(names));
    }
    return front->run(out);
}

} // namespace avicle
