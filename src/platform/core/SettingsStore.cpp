#include "platform/core/SettingsStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

class MemoryStore final : public SettingsStore {
public:
    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    int getInt(std::string_view key, int fallback) const override { return get<int>(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override { return get<float>(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return get<std::string>(key, std::string(fallback));
    }
    void setInt(std::string_view key, int value) override { values_[std::string(key)] = value; }
    void setFloat(std::string_view key, float value) override { values_[std::string(key)] = value; }
    void setString(std::string_view key, std::string_view value) override {
        values_[std::string(key)] = std::string(value);
    }
    void deleteKey(std::string_view key) override {
        auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    void deleteAll() override { values_.clear(); }

private:
    template <class T> T get(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }
    std::map<std::string, Value, std::less<>> values_;
};

enum Kind { kInt = 0, kFloat = 1, kText = 2 };

// Values are read once at opening and kept in memory; every write goes to the file at once.
class SqliteStore final : public SettingsStore {
public:
    SqliteStore(sqlite3* db, Log& log) : db_(db), log_(log) {}
    ~SqliteStore() override { sqlite3_close(db_); }

    bool load() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            switch (sqlite3_column_int(st, 1)) {
            case kInt:
                cache_.setInt(key, sqlite3_column_int(st, 2));
                break;
            case kFloat:
                cache_.setFloat(key, static_cast<float>(sqlite3_column_double(st, 2)));
                break;
            default: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                cache_.setString(key, t ? reinterpret_cast<const char*>(t) : "");
            }
            }
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE;
    }

    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    int getInt(std::string_view key, int fallback) const override { return cache_.getInt(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override {
        return cache_.getFloat(key, fallback);
    }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return cache_.getString(key, fallback);
    }
    void setInt(std::string_view key, int value) override {
        cache_.setInt(key, value);
        write(key, kInt, [value](sqlite3_stmt* st) { sqlite3_bind_int(st, 3, value); });
    }
    void setFloat(std::string_view key, float value) override {
        cache_.setFloat(key, value);
        write(key, kFloat, [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, value); });
    }
    void setString(std::string_view key, std::string_view value) override {
        cache_.setString(key, value);
        write(key, kText, [value](sqlite3_stmt* st) {
            sqlite3_bind_text(st, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        });
    }
    void deleteKey(std::string_view key) override {
        cache_.deleteKey(key);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            finish(st);
        }
    }
    void deleteAll() override {
        cache_.deleteAll();
        char* err = nullptr;
        if (sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, &err) != SQLITE_OK) {
            log_.write(LogLevel::Error, std::string("settings: ") + (err ? err : "delete failed"));
            sqlite3_free(err);
        }
    }

private:
    template <class Bind> void write(std::string_view key, int kind, Bind bind) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)",
                               -1, &st, nullptr) != SQLITE_OK) {
            log_.write(LogLevel::Error, std::string("settings: ") + sqlite3_errmsg(db_));
            return;
        }
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, kind);
        bind(st);
        finish(st);
    }
    void finish(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE)
            log_.write(LogLevel::Error, std::string("settings: ") + sqlite3_errmsg(db_));
        sqlite3_finalize(st);
    }

    sqlite3* db_;
    Log& log_;
    MemoryStore cache_;
};

std::filesystem::path asideName(const std::filesystem::path& file) {
    for (int i = 1;; ++i) {
        std::filesystem::path candidate = file;
        candidate += ".corrupt-" + std::to_string(i);
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

std::unique_ptr<SqliteStore> tryOpen(const std::filesystem::path& file, Log& log) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    char* err = nullptr;
    const char* schema =
        "PRAGMA synchronous = FULL;"
        "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);";
    if (sqlite3_exec(db, schema, nullptr, nullptr, &err) != SQLITE_OK) {
        sqlite3_free(err);
        sqlite3_close(db);
        return nullptr;
    }
    auto store = std::make_unique<SqliteStore>(db, log);
    if (!store->load()) return nullptr;
    return store;
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::memory() {
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (auto store = tryOpen(file, log)) return store;

    std::string message = "settings: the store " + file.filename().string() + " cannot be read";
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::path aside = asideName(file);
        std::filesystem::rename(file, aside, ec);
        message +=
            ec ? " and could not be moved aside" : "; it was moved aside to " + aside.filename().string();
    }
    message += "; settings are kept in memory for this session";
    log.write(LogLevel::Error, message);
    return memory();
}

namespace {
SettingsStore& store() {
    return Engine::current()->settings();
}
} // namespace

bool Settings::hasKey(std::string_view key) {
    return store().hasKey(key);
}
int Settings::getInt(std::string_view key, int fallback) {
    return store().getInt(key, fallback);
}
float Settings::getFloat(std::string_view key, float fallback) {
    return store().getFloat(key, fallback);
}
std::string Settings::getString(std::string_view key, std::string_view fallback) {
    return store().getString(key, fallback);
}
void Settings::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
void Settings::setFloat(std::string_view key, float value) {
    store().setFloat(key, value);
}
void Settings::setString(std::string_view key, std::string_view value) {
    store().setString(key, value);
}
void Settings::deleteKey(std::string_view key) {
    store().deleteKey(key);
}
void Settings::deleteAll() {
    store().deleteAll();
}

} // namespace engine
