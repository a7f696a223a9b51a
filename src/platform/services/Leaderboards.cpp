#include "platform/services/Leaderboards.h"

#include "platform/core/SettingsStore.h"

#include <algorithm>
#include <charconv>

namespace engine {

const std::vector<LeaderboardInfo>& leaderboardTable() {
    static const std::vector<LeaderboardInfo> table = {
        {"MoonRace", LeaderboardIds::MoonRace, ScoreOrder::LowerIsBetter},
        {"CityRace", LeaderboardIds::CityRace, ScoreOrder::LowerIsBetter},
        {"IndoorRace", LeaderboardIds::IndoorRace, ScoreOrder::LowerIsBetter},
        {"ResidentialDelivery", LeaderboardIds::ResidentialDelivery, ScoreOrder::HigherIsBetter},
    };
    return table;
}

const LeaderboardInfo* findLeaderboard(std::string_view nameOrId) {
    for (const LeaderboardInfo& b : leaderboardTable())
        if (b.name == nameOrId || b.id == nameOrId) return &b;
    return nullptr;
}

std::string leaderboardKey(const LeaderboardInfo& board) {
    return "GameServices.Leaderboard." + std::string(board.id);
}

std::vector<std::int64_t> storedScores(const SettingsStore& store, const LeaderboardInfo& board) {
    std::vector<std::int64_t> out;
    const std::string text = store.getString(leaderboardKey(board));
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view item = rest.substr(0, comma);
        std::int64_t v = 0;
        const auto r = std::from_chars(item.data(), item.data() + item.size(), v);
        // A damaged entry is dropped; the others stay.
        if (r.ec == std::errc() && r.ptr == item.data() + item.size()) out.push_back(v);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

void storeScore(SettingsStore& store, const LeaderboardInfo& board, std::int64_t score) {
    std::vector<std::int64_t> scores = storedScores(store, board);
    scores.push_back(score);
    if (board.order == ScoreOrder::LowerIsBetter)
        std::stable_sort(scores.begin(), scores.end());
    else
        std::stable_sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > kLeaderboardEntries) scores.resize(kLeaderboardEntries);
    std::string text;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(scores[i]);
    }
    store.setString(leaderboardKey(board), text);
}

} // namespace engine
