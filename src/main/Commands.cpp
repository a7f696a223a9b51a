#include "main/Commands.h"

#include "main/ScenarioRunner.h"
#include "main/SceneDump.h"
#include "main/UiScenarioHooks.h"
#include "platform/core/Engine.h"
#include "scenes/PlaceholderScenes.h"
#include "scenes/Scenes.h"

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

} // namespace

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
    ScenarioRunner runner(engine, out, err);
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

int play(const CommandOptions& options, std::ostream& out, std::ostream&) {
    out << "the window front-end is not built yet; running the headless demo instead\n";
    return runDemo(options, out);
}

} // namespace avicle
