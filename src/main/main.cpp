/*
 * Parses the command line and hands control to one command function, whose return value becomes
 * the exit code. The options are bound to local variables and structs first, parsing fills them,
 * and the chain of tests at the end picks the command. Values given outside a command's own
 * struct, such as the window size and the verbose flag, are converted or copied between parsing
 * and that choice.
 */
#include "main/Bot.h"
#include "main/Commands.h"

#include <CLI/CLI.hpp>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"Avicle Drone Academy: learn to fly a drone and to program it with blocks"};
    // Zero subcommands are allowed so that a bare start opens the game; two in one call are a
    // parse error.
    app.require_subcommand(0, 1);
    avicle::CommandOptions options;
    app.add_flag("-v,--verbose", options.verbose, "print every log line");

    // Shared by the play and script subcommands. It stays text until parsing is done, and an empty
    // string means the option was not given.
    std::string size;
    auto* play = app.add_subcommand("play", "open the game's window (the default)");
    play->add_option("--scene", options.scene, "the scene to open (default: \"Main\", else a chooser)");
    play->add_option("--size", size, "the window's size, WIDTHxHEIGHT (default 1280x720)");
    play->add_flag("--stats", options.stats, "print frame times once a second");
    auto* demo = app.add_subcommand("demo", "a headless tour that prints what happens");
    std::string script;
    auto* scriptCmd = app.add_subcommand("script", "run a scenario script headless");
    scriptCmd->add_option("FILE", script, "the scenario script")->required();
    scriptCmd->add_flag("--settings-file", options.settingsFile,
                        "use the player's settings file, not a fresh one");
    scriptCmd->add_flag("--window", options.window, "show the script in the game's window (screenshots need it)");
    scriptCmd->add_option("--size", size, "the window's size, WIDTHxHEIGHT (default 1280x720)");
    std::string sceneName;
    auto* dump = app.add_subcommand("dump-scene", "print a scene's nodes, components and fields as JSON");
    dump->add_option("NAME", sceneName, "the scene's name")->required();
    std::string program;
    avicle::RunProgramOptions runOptions;
    auto* runCmd = app.add_subcommand("run-program", "run a saved block program headless and print the drone's path");
    runCmd->add_option("FILE", program, "the program file (.ZR)")->required();
    runCmd->add_option("--seconds", runOptions.seconds, "the most game time to run for (default 600)");
    runCmd->add_flag("--csv", runOptions.csv, "print a header line and comma-separated rows");
    auto* scenes = app.add_subcommand("scenes", "list the registered scenes with their build indices");
    avicle::BotOptions bot;
    auto* botCmd = app.add_subcommand("bot", "a headless player of the online race");
    botCmd->add_option("--server", bot.server, "the room server, ws://HOST:PORT")->required();
    botCmd->add_option("--room", bot.room, "the room to join, made when nobody has (default \"Bots\")");
    botCmd->add_option("--nickname", bot.nickname, "the player's name (default: the game's, numbered)");
    botCmd->add_option("--players", bot.players, "members the room holds before its master starts (default 1)");
    botCmd->add_option("--seconds", bot.seconds, "give up after this long (default 300)");

    try {
        // Parsing writes straight into the bound variables; an option left out keeps the value its
        // variable was initialised with.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Asking for help also arrives here as a ParseError. exit prints the help or the error
        // message and gives the matching code, which is 0 for help.
        return app.exit(e);
    }

    // With no size given, the width and height in options keep their defaults. Text that parseSize
    // refuses ends the program with code 2 before any command starts.
    if (!size.empty() && !avicle::parseSize(size, options.width, options.height)) {
        std::cerr << "--size wants WIDTHxHEIGHT, like 1280x720, not '" << size << "'\n";
        return 2;
    }
    // The verbose flag belongs to the top-level app and lands in options, so commands with an
    // options struct of their own need it copied over.
    bot.verbose = options.verbose;
    // A subcommand converts to true when it was named on the command line. At most one can be, so
    // the order of these tests does not matter.
    if (*botCmd) return avicle::runBot(bot, std::cout, std::cerr);
    if (*demo) return avicle::runDemo(options, std::cout);
    if (*scriptCmd) return avicle::runScript(script, options, std::cout, std::cerr);
    if (*dump) return avicle::dumpSceneCommand(sceneName, std::cout, std::cerr);
    if (*runCmd) {
        runOptions.verbose = options.verbose;
        return avicle::runProgram(program, runOptions, std::cout, std::cerr);
    }
    if (*scenes) return avicle::listScenes(std::cout);
    (void)play;
    // Reached both for an explicit play and when no subcommand was named.
    return avicle::play(options, std::cout, std::cerr);
}
