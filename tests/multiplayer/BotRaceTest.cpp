// Four bots race each other through the real room server, each an `avicle bot` process of its
// own: they meet in one room, ready up, the master starts, the autopilots fly the track and
// every bot's results board lists all four.
//
// The bots fly in real time, so the waits below are on what the bots say and do; their wall-clock
// limits are only there to end a broken run, set far above what a race takes on a busy machine.
#include "../platform/net/ServerProcess.h"

#include <algorithm>
#include <chrono>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using nettest::ServerProcess;

namespace {

std::vector<std::string> boardRows(const std::string& output) {
    std::vector<std::string> rows;
    std::istringstream in(output);
    const std::regex row(R"(^(1st|2nd|3rd|4th) \S+ \d+\.\d\d$)");
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, row)) rows.push_back(line);
    return rows;
}

// Where the bot's own drone appeared in the race scene ("log: spawned at X Y Z").
std::optional<glm::vec3> spawnPoint(const std::string& output) {
    std::smatch m;
    const std::regex line(R"(log: spawned at (\S+) (\S+) (\S+))");
    if (!std::regex_search(output, m, line)) return std::nullopt;
    return glm::vec3(std::stof(m[1]), std::stof(m[2]), std::stof(m[3]));
}

// A bot that gave up ends the wait: the others would wait for its time until their own limit.
bool anyFailed(const std::vector<std::unique_ptr<ServerProcess>>& bots) {
    return std::any_of(bots.begin(), bots.end(), [](const auto& b) { return !b->running() && b->exitCode() != 0; });
}

} // namespace

TEST(BotRace, FourBotsRaceOneRoomAndEveryBoardListsAllFour) {
    auto server = nettest::startRoomServer();
    ASSERT_TRUE(server->ready()) << server->output();
    const std::string address = "ws://127.0.0.1:" + std::to_string(server->port());
    const std::vector<std::string> names = {"Ann", "Bob", "Cat", "Dot"};
    std::vector<std::unique_ptr<ServerProcess>> bots;
    // A race takes about ten seconds on an idle machine; these only end one that cannot finish.
    const int botSeconds = 300;
    for (const std::string& name : names) {
        const std::vector<std::string> argv = {AVICLE_BINARY, "--verbose", "bot", "--server", address,
                                               "--room", "Cup", "--nickname", name, "--players", "4",
                                               "--seconds", std::to_string(botSeconds)};
        bots.push_back(std::make_unique<ServerProcess>(argv, 0));
        if (bots.size() > 1) continue;
        // The first is in before the others come: it makes the room and is its master. Two bots
        // asking for a room of the same name at the same moment could each make one.
        const auto inRoomBy = std::chrono::steady_clock::now() + std::chrono::seconds(botSeconds);
        while (bots[0]->running() && bots[0]->output().find("log: in the room as its master") == std::string::npos &&
               std::chrono::steady_clock::now() < inRoomBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(bots[0]->output().find("log: in the room as its master"), std::string::npos) << bots[0]->output();
    }
    // Each bot ends by itself within its limit; a little more here lets the last one say why.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(botSeconds + 30);
    for (auto& bot : bots)
        while (bot->running() && !anyFailed(bots) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));

    for (std::size_t i = 0; i < bots.size(); ++i) {
        if (bots[i]->running())
            ADD_FAILURE() << names[i] << " is still racing:\n" << bots[i]->output();
        else
            EXPECT_EQ(bots[i]->exitCode(), 0) << names[i] << ":\n" << bots[i]->output();
    }
    if (HasFailure()) return;

    std::vector<std::string> first;
    std::vector<glm::vec3> spawns;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        // Every player draws a spawn point of its own: drones that start inside each other push
        // each other off the track.
        const std::optional<glm::vec3> spawn = spawnPoint(bots[i]->output());
        ASSERT_TRUE(spawn) << names[i] << ":\n" << bots[i]->output();
        for (const glm::vec3& other : spawns)
            EXPECT_GT(glm::distance(*spawn, other), 0.01f) << names[i] << " spawned where another bot did";
        spawns.push_back(*spawn);
        const std::vector<std::string> rows = boardRows(bots[i]->output());
        ASSERT_EQ(rows.size(), 4u) << names[i] << ":\n" << bots[i]->output();
        // Places in order, every bot once.
        const char* places[] = {"1st", "2nd", "3rd", "4th"};
        std::set<std::string> seen;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].substr(0, 3), places[r]) << rows[r];
            seen.insert(rows[r].substr(4, rows[r].find(' ', 4) - 4));
        }
        EXPECT_EQ(seen, std::set<std::string>(names.begin(), names.end())) << names[i];
        if (i == 0)
            first = rows;
        else
            // The times come through the room in one order, so every board agrees here.
            EXPECT_EQ(rows, first) << names[i];
    }
}
