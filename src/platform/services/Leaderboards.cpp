/*
 * Holds one process-wide list of boards that is searched by name or identifier; the two free
 * functions read the same registry that global() returns.
 */
#include "platform/services/Leaderboards.h"

#include <algorithm>

namespace engine {

LeaderboardRegistry& LeaderboardRegistry::global() {
    static LeaderboardRegistry registry;
    return registry;
}

void LeaderboardRegistry::add(LeaderboardInfo board) {
    // The first match is overwritten in place, so a replaced board keeps its position in the order
    // and pointers to it see the new data.
    for (LeaderboardInfo& b : boards_) {
        if (b.name == board.name || b.id == board.id) {
            b = std::move(board);
            return;
        }
    }
    boards_.push_back(std::move(board));
}

const LeaderboardInfo* LeaderboardRegistry::find(std::string_view nameOrId) const {
    if (nameOrId.empty()) return nullptr;
    for (const LeaderboardInfo& b : boards_)
        if (b.name == nameOrId || b.id == nameOrId) return &b;
    return nullptr;
}

const std::deque<LeaderboardInfo>& leaderboardTable() {
    return LeaderboardRegistry::global().boards();
}

const LeaderboardInfo* findLeaderboard(std::string_view nameOrId) {
    return LeaderboardRegistry::global().find(nameOrId);
}

} // namespace engine
