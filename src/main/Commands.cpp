#include "main/Commands.h"

#include "main/ScenarioRunner.h"
#include "main/SceneDump.h"
#include "main/UiScenarioHooks.h"
#include "platform/core/Engine.h"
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

EngineOptions optionsFor(const CommandOptions& o) {
    EngineOptions e;
    if (!o.settingsFile) e.settings = SettingsStore::memory();
    return e;
}

// Errors and warnings always reach stderr; info lines only when asked for.
void attachLog(Engine& engine, std::ostream& err, bool verbose) {
    engine.log().addSink([&err, verbose](LogLevel level, std::string_view text) {
        if (level == LogLevel::Info && !verbose) return;
        err << (level == LogLevel::Error     ? "error: "
                : level == LogLevel::Warning ? "warning: "
                                             : "log: ")
            << text << "\n";
    });
}

std::string sceneList() {
    std::string list;
    for (const auto* e : SceneRegistry::global().entries())
        list += (list.empty() ? "" : ", ") + e->name;
    return list;
}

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
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X')) return false;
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
    if (!SceneRegistry::global().find(name)) {
        err << "unknown scene '" << name << "'; registered scenes: " << sceneList() << "\n";
        return 2;
    }
    Engine engine(optionsFor({}));
    attachLog(engine, err, false);
    engine.loadSceneNow(name);
    out << dumpScene(engine.activeScene()).dump(2) << "\n";
    return 0;
}

int runScript(const std::string& file, const CommandOptions& options, std::ostream& out, std::ostream& err) {
    registerAll();
    installUiScenarioHooks();
    Engine engine(optionsFor(options));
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
    if (!front) {
        err << "cannot show the script in a window: " << error << "\n";
        return 2;
    }
    ScenarioHooks hooks = defaultScenarioHooks();
    hooks.screenshot = [&front](const std::string& png, std::string& why) { return front->screenshot(png, why); };
    ScenarioRunner runner(engine, out, err, hooks);
    return runner.runFile(file);
}

int runDemo(const CommandOptions& options, std::ostream& out) {
    registerAll();
    CommandOptions o = options;
    o.settingsFile = true; // the demo shows a value kept across runs
    Engine engine(optionsFor(o));
    engine.log().addSink([&out](LogLevel level, std::string_view text) {
        out << (level == LogLevel::Error     ? "error: "
                : level == LogLevel::Warning ? "warning: "
                                             : "")
            << text << "\n";
    });
    out << "Avicle Drone Academy: headless demo (user folder " << engine.paths().userDir.filename().string()
        << ")\n";
    engine.loadScene("Demo");
    for (int i = 0; i < 120; ++i)
        engine.frame(1.0 / 60.0);
    out << "after " << engine.time().frameCount << " frames (" << engine.time().time << " s of game time)\n";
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
    attachLog(engine, err, options.verbose);
    std::string error;
    std::unique_ptr<FrontEnd> front = FrontEnd::open(engine, frontEndOptions(options, true), error);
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
        front->inspector().setSceneChoices(std::move(names));
    }
    return front->run(out);
}

} // namespace avicle
