#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

// The engine's log: plain lines handed to every sink. Tests and the scenario runner read the
// captured lines.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    int addSink(Sink sink);
    void removeSink(int id);
    void write(LogLevel level, std::string_view text);

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::pair<int, Sink>> sinks_;
    std::vector<LogLine> lines_;
    int nextId_ = 1;
};

// Writes a log line to stderr with its level, for the desktop and the command line.
void writeToStderr(LogLevel level, std::string_view text);

// The game's view of the log of the current engine.
class Debug {
public:
    static void log(std::string_view text);
    static void logWarning(std::string_view text);
    static void logError(std::string_view text);
};

} // namespace engine
