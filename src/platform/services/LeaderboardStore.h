#pragma once

#include "platform/services/Leaderboards.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

class Log;

struct LeaderboardEntry {
    std::int64_t score = 0;
    std::string player;
    // The day the score was made, "2026-12-23".
    std::string date;
};

// The local backend's leaderboards, in SQLite. Like an online board, a board holds one entry
// per player: their best score, with the day they made it. A report that does not beat the
// player's entry leaves it as it is. Only the best kLeaderboardEntries players of a board are
// kept.
class LeaderboardStore {
public:
    static constexpr std::size_t kLeaderboardEntries = 10;

    // The store in a file. A file that cannot be opened as a store is moved aside; the store then
    // lives in memory for this session and the log says so.
    static std::unique_ptr<LeaderboardStore> open(const std::filesystem::path& file, Log& log);
    static std::unique_ptr<LeaderboardStore> memory(Log& log);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    // True when the player's entry changed (a first score, or a better one).
    bool submit(const LeaderboardInfo& board, std::int64_t score, const std::string& player,
                const std::string& date);
    // Best first; equal scores in the order they were made.
    std::vector<LeaderboardEntry> top(const LeaderboardInfo& board,
                                      std::size_t count = kLeaderboardEntries) const;

private:
    LeaderboardStore(sqlite3* db, Log& log) : db_(db), log_(log) {}
    void fail(const char* what) const;

    sqlite3* db_;
    Log& log_;
};

} // namespace engine
