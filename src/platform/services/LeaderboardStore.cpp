/*
 * Stores each player's best score for each leaderboard in an SQLite database, on disk or in
 * memory. Opening sets up the table and tests that it can be read; a file that fails is moved
 * aside, and the session goes on in memory. submit() compares with the held score, writes only an
 * improvement and then trims the board, while top() reads it back in the same order the trimming
 * uses. Both rely on the counter in "made" to settle equal scores.
 */
#include "platform/services/LeaderboardStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>
#include <system_error>

namespace engine {

namespace {

// The primary key allows one row for each pair of board and player, which the replacing insert in
// submit() builds on. made is a running number, not a time.
const char* kSchema = "CREATE TABLE IF NOT EXISTS scores ("
                      "  board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
                      "  date TEXT NOT NULL, made INTEGER NOT NULL, PRIMARY KEY (board, player));";

// The statement text is fixed; everything that comes from outside is bound.
class Statement {
public:
    // ok_ carries the first failure along: later binds are skipped and step() reports an error, so
    // callers can chain the binds and check just the result of the step.
    Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) == SQLITE_OK; }
    ~Statement() { sqlite3_finalize(st_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    Statement& text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the bound string need not outlive
        // this call. Bind positions start at 1, while column numbers start at 0.
        if (ok_) ok_ = sqlite3_bind_text(st_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& integer(int i, std::int64_t v) {
        if (ok_) ok_ = sqlite3_bind_int64(st_, i, v) == SQLITE_OK;
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return ok_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    std::int64_t columnInt(int i) const { return sqlite3_column_int64(st_, i); }
    std::string columnText(int i) const {
        const unsigned char* t = sqlite3_column_text(st_, i);
        // SQLite gives a null pointer for a NULL value; it becomes an empty string, since building
        // a std::string from null is not allowed.
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3_stmt* st_ = nullptr;
    bool ok_ = false;
};

bool lowerIsBetter(const LeaderboardInfo& board) {
    return board.order == ScoreOrder::LowerIsBetter;
}

sqlite3* openDatabase(const char* name, Log& log) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // If another connection holds a lock, SQLite keeps trying for up to 2000 milliseconds before
    // it reports busy.
    sqlite3_busy_timeout(db, 2000);
    char* err = nullptr;
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, &err) != SQLITE_OK) {
        log.write(LogLevel::Warning, std::string("leaderboards: ") + (err ? err : "no schema"));
        sqlite3_free(err);
        sqlite3_close(db);
        return nullptr;
    }
    // A file that is no database only shows itself on the first read.
    Statement probe(db, "SELECT count(*) FROM scores");
    if (probe.step() != SQLITE_ROW) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

std::unique_ptr<LeaderboardStore> LeaderboardStore::memory(Log& log) {
    sqlite3* db = openDatabase(":memory:", log);
    if (!db) return nullptr;
    return std::unique_ptr<LeaderboardStore>(new LeaderboardStore(db, log));
}

std::unique_ptr<LeaderboardStore> LeaderboardStore::open(const std::filesystem::path& file, Log& log) {
    std::error_code ec;
    // An error here is not checked, because a missing folder makes the open below fail and leads
    // to the fallback.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (sqlite3* db = openDatabase(file.c_str(), log))
        return std::unique_ptr<LeaderboardStore>(new LeaderboardStore(db, log));
    std::string message = "leaderboards: " + file.filename().string() + " cannot be read";
    if (std::filesystem::exists(file, ec)) {
        std::filesystem::path aside = file;
        aside += ".corrupt";
        // Looks for a free name so that earlier files are not overwritten: first "x.corrupt", then
        // "x.corrupt-2", "x.corrupt-3" and so on.
        for (int i = 2; std::filesystem::exists(aside, ec); ++i) {
            aside = file;
            aside += ".corrupt-" + std::to_string(i);
        }
        // The error code decides the wording of the log line; scores go to memory whether or not
        // the move worked.
        std::filesystem::rename(file, aside, ec);
        message += ec ? " and could not be moved aside" : "; it was moved aside to " + aside.filename().string();
    }
    log.write(LogLevel::Error, message + "; scores are kept in memory for this session");
    return memory(log);
}

LeaderboardStore::~LeaderboardStore() {
    sqlite3_close(db_);
}

void LeaderboardStore::fail(const char* what) const {
    log_.write(LogLevel::Error, std::string("leaderboards: ") + what + ": " + sqlite3_errmsg(db_));
}

bool LeaderboardStore::submit(const LeaderboardInfo& board, std::int64_t score, const std::string& player,
                              const std::string& date) {
    Statement current(db_, "SELECT score FROM scores WHERE board = ?1 AND player = ?2");
    current.text(1, board.id).text(2, player);
    const int rc = current.step();
    if (rc == SQLITE_ROW) {
        const std::int64_t held = current.columnInt(0);
        // Strictly better only: with 100 held, another 100 changes nothing, so the first entry
        // keeps its date and its place among ties.
        const bool better = lowerIsBetter(board) ? score < held : score > held;
        if (!better) return false;
    } else if (rc != SQLITE_DONE) {
        fail("reading an entry");
        return false;
    }

    // Replaces the player's old row through the primary key. made becomes one more than the
    // highest number in the table across all boards, and coalesce turns the null of an empty table
    // into 0, so the first entry gets 1.
    Statement write(db_, "INSERT OR REPLACE INTO scores (board, player, score, date, made) VALUES "
                         "(?1, ?2, ?3, ?4, (SELECT coalesce(max(made), 0) + 1 FROM scores))");
    write.text(1, board.id).text(2, player).integer(3, score).text(4, date);
    if (write.step() != SQLITE_DONE) {
        fail("writing an entry");
        return false;
    }

    // Players below the best few leave the board.
    Statement trim(db_, lowerIsBetter(board)
                            ? "DELETE FROM scores WHERE board = ?1 AND player NOT IN (SELECT player FROM "
                              "scores WHERE board = ?1 ORDER BY score ASC, made ASC LIMIT ?2)"
                            : "DELETE FROM scores WHERE board = ?1 AND player NOT IN (SELECT player FROM "
                              "scores WHERE board = ?1 ORDER BY score DESC, made ASC LIMIT ?2)");
    // ?1 appears twice in the statement but is one parameter, so a single bind fills both places.
    trim.text(1, board.id).integer(2, static_cast<std::int64_t>(kLeaderboardEntries));
    // A failed trim is only logged, since the new score has already been written.
    if (trim.step() != SQLITE_DONE) fail("trimming a board");
    return true;
}

std::vector<LeaderboardEntry> LeaderboardStore::top(const LeaderboardInfo& board, std::size_t count) const {
    std::vector<LeaderboardEntry> out;
    // The sort direction cannot be bound as a parameter, hence two fixed texts. Of two scores of
    // 50 with made 3 and 7, the one with 3 comes first.
    Statement read(db_, lowerIsBetter(board)
                            ? "SELECT score, player, date FROM scores WHERE board = ?1 ORDER BY score ASC, "
                              "made ASC LIMIT ?2"
                            : "SELECT score, player, date FROM scores WHERE board = ?1 ORDER BY score DESC, "
                              "made ASC LIMIT ?2");
    read.text(1, board.id).integer(2, static_cast<std::int64_t>(count));
    int rc;
    while ((rc = read.step()) == SQLITE_ROW)
        out.push_back({read.columnInt(0), read.columnText(1), read.columnText(2)});
    // The loop ends on any code but a row. After an error the rows read so far are still returned.
    if (rc != SQLITE_DONE) fail("reading a board");
    return out;
}

} // namespace engine
