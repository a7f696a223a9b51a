#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Log;

// The persistent key–value store: text keys, each holding an int, a float or a text. A value of
// one kind is invisible to the getters of the other kinds (they return their default).
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = "") const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Between the two, writes wait and then become durable together, in one transaction (the
    // engine groups the writes of every frame so). Outside a group every write is durable when
    // the call returns. Reads see every write at once, flushed or not.
    virtual void beginGroup() {}
    virtual void flush() {}

    // A store that lives only as long as the process: for tests and as a fallback.
    static std::unique_ptr<SettingsStore> memory();
    // The store in an SQLite file. A file that SQLite reports as not a database or malformed is moved aside
    // (never overwritten) and the session runs on a memory store. A store that another program
    // holds locked is waited for `busyWait`; then the session runs on what it could read (or the
    // defaults), keeps its writes and writes them once the lock is gone; nothing is moved aside.
    // Each of these says so in the log once.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log,
                                               std::chrono::milliseconds busyWait = std::chrono::seconds(3));
};

// The game's view of the current engine's settings store.
class Settings {
public:
    static bool hasKey(std::string_view key);
    static int getInt(std::string_view key, int fallback = 0);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static std::string getString(std::string_view key, std::string_view fallback = "");
    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static void deleteKey(std::string_view key);
    static void deleteAll();
};

} // namespace engine
