#pragma once

#include <iosfwd>
#include <string>

namespace avicle {

struct CommandOptions {
    bool verbose = false;
    // Scripts and dumps run on a fresh memory store unless told to use the player's file.
    bool settingsFile = false;
};

// The subcommands of the `avicle` executable; each returns the process exit code.
int listScenes(std::ostream& out);
int dumpSceneCommand(const std::string& name, std::ostream& out, std::ostream& err);
int runScript(const std::string& file, const CommandOptions& options, std::ostream& out, std::ostream& err);
int runDemo(const CommandOptions& options, std::ostream& out);
int play(const CommandOptions& options, std::ostream& out, std::ostream& err);

} // namespace avicle
