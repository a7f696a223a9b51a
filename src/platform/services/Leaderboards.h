#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ScoreOrder { LowerIsBetter, HigherIsBetter };

// One leaderboard as the platform knows it: the name the game reports to, the platform's
// identifier, which scores rank first, what is written after a score on the screen (" sec" for
// times), and what the screen calls the board (its name when empty).
struct LeaderboardInfo {
    std::string name;
    std::string id;
    ScoreOrder order = ScoreOrder::LowerIsBetter;
    std::string unit;
    std::string title;

    const std::string& shownTitle() const { return title.empty() ? name : title; }
};

// The leaderboards of the game, configured once per process by the game itself.
class LeaderboardRegistry {
public:
    static LeaderboardRegistry& global();

    // A board whose name or identifier is taken already replaces the earlier one.
    void add(LeaderboardInfo board);
    // By name or by identifier; null when neither matches.
    const LeaderboardInfo* find(std::string_view nameOrId) const;
    // In the order they were added.
    const std::deque<LeaderboardInfo>& boards() const { return boards_; }
    void clear() { boards_.clear(); }

private:
    std::deque<LeaderboardInfo> boards_;
};

// The boards of the process-wide registry.
const std::deque<LeaderboardInfo>& leaderboardTable();
const LeaderboardInfo* findLeaderboard(std::string_view nameOrId);

} // namespace engine
