/*
 * Debug calls go to the current engine's log, which stores the line and then calls the sinks in
 * the order they were added. With no current engine, they go straight to stderr and nothing is
 * stored.
 */
#include "platform/core/Log.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cstdio>

namespace engine {

int Log::addSink(Sink sink) {
    // Ids count up from 1 and are not reused after a removal, so a stale id matches no later sink.
    sinks_.emplace_back(nextId_, std::move(sink));
    return nextId_++;
}

void Log::removeSink(int id) {
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

void Log::write(LogLevel level, std::string_view text) {
    // The 100001st line drops the oldest 50000, leaving 50001.
    lines_.push_back({level, std::string(text)});
    // Long runs keep the recent lines only.
    if (lines_.size() > 100000) lines_.erase(lines_.begin(), lines_.begin() + 50000);
    for (const auto& [id, sink] : sinks_)
        sink(level, text);
}

bool Log::contains(std::string_view text) const {
    // The whole line must match: "load" does not find "load done".
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

void writeToStderr(LogLevel level, std::string_view text) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

namespace {
void writeCurrent(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::current())
        e->log().write(level, text);
    else
        writeToStderr(level, text);
}
} // namespace

void Debug::log(std::string_view text) {
    writeCurrent(LogLevel::Info, text);
}
void Debug::logWarning(std::string_view text) {
    writeCurrent(LogLevel::Warning, text);
}
void Debug::logError(std::string_view text) {
    writeCurrent(LogLevel::Error, text);
}

} // namespace engine
