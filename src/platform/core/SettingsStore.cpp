/*
 * Keeps settings by key, either in memory alone or in an SQLite table that is read once into a
 * memory cache. Reads are answered from the cache; a write changes the cache first and then joins
 * a queue, which a flush commits in one transaction. When the file is locked at opening, the store
 * starts empty, collects writes and puts the stored values in beneath them once a flush gets
 * through. When it cannot be opened or read for another reason, a memory store takes its place, so
 * opening does not return null.
 */
#include "platform/core/SettingsStore.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <optional>
#include <set>
#include <sqlite3.h>
#include <system_error>
#include <vector>

namespace engine {

namespace {

using Value = std::variant<int, float, std::string>;

// Serves both as a store of its own and as the cache of the SQLite store.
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

    // Copies every value whose key is not in `skip`.
    void copyUntouchedInto(MemoryStore& to, const std::set<std::string, std::less<>>& skip) const {
        for (const auto& [key, value] : values_)
            if (!skip.contains(key)) to.values_[key] = value;
    }

private:
    // A value of another type counts as absent and is not converted: after setInt("volume", 1),
    // getFloat("volume", 0.5f) gives 0.5, although hasKey is true.
    template <class T> T get(std::string_view key, T fallback) const {
        auto it = values_.find(key);
        if (it == values_.end()) return fallback;
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        return fallback;
    }
    std::map<std::string, Value, std::less<>> values_;
};

// These numbers are written to the table, so changing one would make existing files read back with
// the wrong type.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };

// The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xff is 5, SQLITE_BUSY.
bool isLockError(int rc) {
    rc &= 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}
// Only these codes let open move the file aside; after other errors it stays where it is.
bool isDamageError(int rc) {
    rc &= 0xff;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

// Values are read at opening and kept in memory. Writes go to a queue, committed at once or, in
// a group, at its flush, in one transaction (one disk sync for all of them). A queue that could
// not be written (a lock) waits for a later flush.
class SqliteStore final : public SettingsStore {
public:
    // Takes ownership of the connection. With a busyWait of 2000 ms a flush waits up to 100 ms;
    // with 50 ms it waits up to 50.
    SqliteStore(sqlite3* db, Log& log, std::string fileName, std::chrono::milliseconds busyWait)
        : db_(db), log_(log), fileName_(std::move(fileName)), busyWait_(busyWait),
          flushWait_(std::min(busyWait, std::chrono::milliseconds(100))) {}
    ~SqliteStore() override {
        // The last chance for queued writes: a lock still held gets the full wait once more.
        if (!pending_.empty()) {
            // While this is set, flush tries the lock without waiting at all.
            locked_ = false;
            flushWait_ = busyWait_;
            flush();
        }
        if (!pending_.empty())
            log_.write(LogLevel::Error, "settings: " + std::to_string(pending_.size()) +
                                            " changes could not be written to " + fileName_);
        // Statements go before the connection, because sqlite3_close refuses to close while one is
        // open. Finalizing a null one, never prepared, does nothing.
        for (sqlite3_stmt* st : {upsert_, remove_})
            sqlite3_finalize(st);
        sqlite3_close(db_);
    }

    // Creates the table if needed and reads every stored value that this session has not
    // written or deleted already. The result code of SQLite.
    int connect() {
        // Runs at opening and, if a lock prevented that, again inside the transaction of a later
        // flush. On an error loaded_ stays false and the cache is unchanged.
        int rc = sqlite3_exec(db_,
                              "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, "
                              "kind INTEGER NOT NULL, value);",
                              nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return rc;
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM settings", -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        // Rows are collected apart from the cache, so a read that fails halfway leaves no partial
        // values in it.
        MemoryStore stored;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(st, 0);
            const std::string key(k ? reinterpret_cast<const char*>(k) : "");
            switch (sqlite3_column_int(st, 1)) {
            case kInt:
                stored.setInt(key, sqlite3_column_int(st, 2));
                break;
            case kFloat:
                stored.setFloat(key, static_cast<float>(sqlite3_column_double(st, 2)));
                break;
            // Any kind other than the two numeric ones is read as text, and a NULL value becomes
            // an empty string.
            default: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                stored.setString(key, t ? reinterpret_cast<const char*>(t) : "");
            }
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return rc;
        // If the file holds a=1 and b=2 and this session has set a=5, the cache ends with a=5 and
        // b=2. After a deleteAll none of the stored rows are wanted.
        if (!clearedUnread_) stored.copyUntouchedInto(cache_, touched_);
        loaded_ = true;
        touched_.clear();
        return SQLITE_OK;
    }

    // The store could not be read for a lock: it runs on the defaults until the lock is gone.
    void startLocked() { becomeLocked(); }

    bool hasKey(std::string_view key) const override { return cache_.hasKey(key); }
    int getInt(std::string_view key, int fallback) const override { return cache_.getInt(key, fallback); }
    float getFloat(std::string_view key, float fallback) const override {
        return cache_.getFloat(key, fallback);
    }
    std::string getString(std::string_view key, std::string_view fallback) const override {
        return cache_.getString(key, fallback);
    }
    void setInt(std::string_view key, int value) override {
        // The cache changes first, so a read gives the new value even while the write is held up
        // by a lock.
        cache_.setInt(key, value);
        queue(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        cache_.setFloat(key, value);
        queue(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        cache_.setString(key, value);
        queue(key, std::string(value));
    }
    void deleteKey(std::string_view key) override {
        cache_.deleteKey(key);
        queue(key, std::nullopt);
    }
    void deleteAll() override {
        cache_.deleteAll();
        // The delete would wipe the earlier changes anyway, so they are dropped. Later ones queue
        // up behind it and survive.
        pending_.clear();
        pending_.push_back({Op::DeleteAll, {}, {}});
        // The rows not yet read are about to be deleted, so connect must not bring them into the
        // cache.
        if (!loaded_) clearedUnread_ = true;
        if (!grouping_) flush();
    }

    // Groups do not nest: a single flush ends the group, however many times it was begun.
    void beginGroup() override { grouping_ = true; }

    void flush() override {
        grouping_ = false;
        // Goes on with an empty queue while the stored values are unread, so a flush is also the
        // retry for reading them.
        if (pending_.empty() && loaded_) return;
        // The full wait is for opening and shutting down; a frame waits only a moment, and a
        // lock already waited for is only tried again.
        sqlite3_busy_timeout(db_, locked_ ? 0 : static_cast<int>(flushWait_.count()));
        // IMMEDIATE asks for the write lock at the start, so another writer is noticed here and
        // not halfway through the queue.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && !loaded_) rc = connect();
        for (std::size_t i = 0; rc == SQLITE_OK && i < pending_.size(); ++i)
            rc = apply(pending_[i]);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) {
            // The queue is emptied only after the commit. On a failure the changes already applied
            // are rolled back, and the next flush replays the queue from its start.
            pending_.clear();
            locked_ = false;
            failed_ = false;
            return;
        }
        // Copied before the rollback, which would replace the message.
        const std::string why = sqlite3_errmsg(db_);
        // Autocommit is on when BEGIN itself failed or SQLite has already rolled back; there is
        // then no transaction to end.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (isLockError(rc)) {
            becomeLocked();
        } else if (!failed_) {
            // Logs the first failure of a row only; a successful flush clears the flag.
            failed_ = true;
            log_.write(LogLevel::Error, "settings: writing " + fileName_ + " failed (" + why +
                                            "); the changes are kept and tried again");
        }
    }

private:
    struct Op {
        enum Type { Put, Delete, DeleteAll } type;
        std::string key;
        Value value;
    };

    void queue(std::string_view key, std::optional<Value> value) {
        // Deleted keys are noted as well, or connect would bring them back from the file.
        if (!loaded_) touched_.insert(std::string(key));
        if (value)
            pending_.push_back({Op::Put, std::string(key), std::move(*value)});
        else
            pending_.push_back({Op::Delete, std::string(key), {}});
        if (!grouping_) flush();
    }

    void becomeLocked() {
        // Further attempts on the same lock stay silent until a successful flush, or the
        // destructor, clears the flag.
        if (locked_) return;
        locked_ = true;
        log_.write(LogLevel::Warning, "settings: " + fileName_ +
                                          " is locked by another program; changes are kept and written "
                                          "once it is free");
    }

    int apply(const Op& op) {
        if (op.type == Op::DeleteAll) return sqlite3_exec(db_, "DELETE FROM settings", nullptr, nullptr, nullptr);
        // A reference to the member, so the statement prepared below is kept for later changes and
        // finalized by the destructor.
        sqlite3_stmt*& st = op.type == Op::Put ? upsert_ : remove_;
        if (!st) {
            const char* sql = op.type == Op::Put
                                  ? "INSERT OR REPLACE INTO settings (key, kind, value) VALUES (?1, ?2, ?3)"
                                  : "DELETE FROM settings WHERE key = ?1";
            if (const int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr); rc != SQLITE_OK) return rc;
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        // SQLITE_STATIC makes no copy, so the text of op must stay unchanged until the step below;
        // the queue is not altered while it is applied.
        sqlite3_bind_text(st, 1, op.key.data(), static_cast<int>(op.key.size()), SQLITE_STATIC);
        if (op.type == Op::Put) {
            if (const int* i = std::get_if<int>(&op.value)) {
                sqlite3_bind_int(st, 2, kInt);
                sqlite3_bind_int(st, 3, *i);
            } else if (const float* f = std::get_if<float>(&op.value)) {
                sqlite3_bind_int(st, 2, kFloat);
                sqlite3_bind_double(st, 3, *f);
            } else {
                const std::string& t = std::get<std::string>(op.value);
                sqlite3_bind_int(st, 2, kText);
                sqlite3_bind_text(st, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        // A finished statement reports SQLITE_DONE; it is turned into SQLITE_OK so that flush has
        // one success code to test.
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    sqlite3* db_;
    Log& log_;
    std::string fileName_;
    std::chrono::milliseconds busyWait_;
    std::chrono::milliseconds flushWait_;
    MemoryStore cache_;
    std::vector<Op> pending_;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    // Until the stored values could be read, the keys this session wrote or deleted win over them.
    bool loaded_ = false;
    bool clearedUnread_ = false;
    std::set<std::string, std::less<>> touched_;
    bool locked_ = false;
    bool failed_ = false;
    bool grouping_ = false;
};

// Counts up to the first free name: with "settings.db.corrupt-1" present it gives
// "settings.db.corrupt-2", so earlier copies are kept.
std::filesystem::path asideName(const std::filesystem::path& file) {
    for (int i = 1;; ++i) {
        std::filesystem::path candidate = file;
        candidate += ".corrupt-" + std::to_string(i);
        if (!std::filesystem::exists(candidate)) return candidate;
    }
}

} // namespace

std::unique_ptr<SettingsStore> SettingsStore::memory() {
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file, Log& log,
                                                   std::chrono::milliseconds busyWait) {
    std::error_code ec;
    // An error is not acted on here: if the folder is missing, the open below fails and leads to
    // the memory store.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string name = file.filename().string();

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, static_cast<int>(busyWait.count()));
        // SQLite reads the file lazily, so a lock or damage may first show here or in connect
        // although the open succeeded.
        rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    }
    std::string why;
    if (rc == SQLITE_OK || isLockError(rc)) {
        // From here the store owns db and closes it, also when connect fails.
        auto store = std::make_unique<SqliteStore>(db, log, name, busyWait);
        if (rc == SQLITE_OK) rc = store->connect();
        if (rc == SQLITE_OK) return store;
        if (isLockError(rc)) {
            store->startLocked();
            return store;
        }
        // Copied while the connection is still open; leaving this block destroys the store and
        // closes the file before it is renamed below.
        why = sqlite3_errmsg(db);
    } else {
        // SQLite usually hands out a connection even when opening fails, and it must still be
        // closed. It is null only when there was no memory for it.
        why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
    }

    std::string message = "settings: the store " + name + " cannot be read (" + why + ")";
    if (isDamageError(rc) && std::filesystem::exists(file, ec)) {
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
// The Settings functions all go through here, so they need a current engine.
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
