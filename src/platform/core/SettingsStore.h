#pragma once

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

    // A store that lives only as long as the process: for tests and as a fallback.
    static std::unique_ptr<SettingsStore> memory();
    // The store in an SQLite file. Every write is committed before the call returns. A file that
    // cannot be opened or is not a valid store is moved aside (never overwritten); the session
    // then runs on a memory store, and the log says so once.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file, Log& log);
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
