// Four bots race each other through the real room server, each an `avicle bot` process of its
// own: they meet in one room, ready up, the master starts, the autopilots fly the track and
// every bot's results board lists all four.
#include "../platform/net/ServerProcess.h"

#include <chrono>
#include <gtest/gtest.h>
#include <memory>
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

} // namespace

TEST(BotRace, FourBotsRaceOneRoomAndEveryBoardListsAllFour) {
    auto server = nettest::startRoomServer();
    ASSERT_TRUE(server->ready()) << server->output();
    const std::string address = "ws://127.0.0.1:" + std::to_string(server->port());
    const std::vector<std::string> names = {"Ann", "Bob", "Cat", "Dot"};
    std::vector<std::unique_ptr<ServerProcess>> bots;
    for (const std::string& name : names) {
        std::vector<std::string> argv = {AVICLE_BINARY, "bot", "--server", address, "--room", "Cup",
                                         "--nickname", name, "--players", "4", "--seconds", "80"};
        if (bots.empty()) argv.insert(argv.begin() + 1, "--verbose");
        bots.push_back(std::make_unique<ServerProcess>(argv, 0));
        if (bots.size() > 1) continue;
        // The first is in before the others come: it makes the room and is its master. Two bots
        // asking for a room of the same name at the same moment could each make one.
        const auto inRoomBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (bots[0]->running() && bots[0]->output().find("log: in the room as its master") == std::string::npos &&
               std::chrono::steady_clock::now() < inRoomBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_NE(bots[0]->output().find("log: in the room as its master"), std::string::npos) << bots[0]->output();
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    for (auto& bot : bots)
        while (bot->running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::vector<std::string> first;
    for (std::size_t i = 0; i < bots.size(); ++i) {
        ASSERT_FALSE(bots[i]->running()) << names[i] << " is still racing:\n" << bots[i]->output();
        EXPECT_EQ(bots[i]->exitCode(), 0) << names[i] << ":\n" << bots[i]->output();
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
