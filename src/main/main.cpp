#include "main/Commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Avicle Drone Academy: learn to fly a drone and to program it with blocks"};
    app.require_subcommand(0, 1);
    avicle::CommandOptions options;
    app.add_flag("-v,--verbose", options.verbose, "print every log line");

    auto* play = app.add_subcommand("play", "open the game's window (the default)");
    auto* demo = app.add_subcommand("demo", "a headless tour that prints what happens");
    std::string script;
    auto* scriptCmd = app.add_subcommand("script", "run a scenario script headless");
    scriptCmd->add_option("FILE", script, "the scenario script")->required();
    scriptCmd->add_flag("--settings-file", options.settingsFile,
                        "use the player's settings file, not a fresh one");
    std::string sceneName;
    auto* dump = app.add_subcommand("dump-scene", "print a scene's nodes, components and fields as JSON");
    dump->add_option("NAME", sceneName, "the scene's name")->required();
    auto* scenes = app.add_subcommand("scenes", "list the registered scenes with their build indices");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }

    if (*demo) return avicle::runDemo(options, std::cout);
    if (*scriptCmd) return avicle::runScript(script, options, std::cout, std::cerr);
    if (*dump) return avicle::dumpSceneCommand(sceneName, std::cout, std::cerr);
    if (*scenes) return avicle::listScenes(std::cout);
    (void)play;
    return avicle::play(options, std::cout, std::cerr);
}
