#pragma once

#include <iosfwd>
#include <string>

namespace avicle {

struct CommandOptions {
    bool verbose = false;
    // Scripts and dumps run on a fresh memory store unless told to use the player's file.
    bool settingsFile = false;
    // The window: scripts shown in it, its size, and frame times once a second.
    bool window = false;
    int width = 1280;
    int height = 720;
    bool stats = false;
    // The scene `play` opens; empty: "Main" when there is one, else a scene chooser.
    std::string scene;
};

// How `run-program` runs a saved program.
struct RunProgramOptions {
    // The most game time it runs for (ten minutes).
    double seconds = 600.0;
    // A header and comma-separated rows instead of space-separated lines.
    bool csv = false;
    bool verbose = false;
};

// "1280x720" into a width and height; false when it is not two positive sizes.
bool parseSize(const std::string& text, int& width, int& height);

// The subcommands of the `avicle` executable; each returns the process exit code.
int listScenes(std::ostream& out);
int dumpSceneCommand(const std::string& name, std::ostream& out, std::ostream& err);
int runScript(const std::string& file, const CommandOptions& options, std::ostream& out, std::ostream& err);
int runDemo(const CommandOptions& options, std::ostream& out);
int play(const CommandOptions& options, std::ostream& out, std::ostream& err);
// Loads FILE.ZR into the "Programming" scene, presses Play and prints the drone's position after
// every frame in which it moved, until every stack has ended or the time limit.
int runProgram(const std::string& file, const RunProgramOptions& options, std::ostream& out, std::ostream& err);

} // namespace avicle
