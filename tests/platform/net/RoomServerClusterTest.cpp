// Past one machine: two room-server processes sharing one Redis list each other's rooms and let
// clients join rooms held by the other process.
#include "NetTestWorld.h"
#include "ServerProcess.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace nettest;

namespace {

class Cluster : public ::testing::Test {
protected:
    void SetUp() override {
        const int port = freePort();
        redis = std::make_unique<ServerProcess>(
            std::vector<std::string>{"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save",
                                     "", "--appendonly", "no"},
            port);
        ASSERT_TRUE(redis->ready()) << redis->output();
        const std::string url = "redis://127.0.0.1:" + std::to_string(port);
        for (auto* s : {&first, &second}) {
            *s = startRoomServer({{"REDIS_URL", url}});
            ASSERT_TRUE((*s)->ready()) << (*s)->output();
        }
    }
    std::string address(const std::unique_ptr<ServerProcess>& s) const {
        return "ws://127.0.0.1:" + std::to_string(s->port());
    }

    std::unique_ptr<ServerProcess> redis, first, second;
};

} // namespace

TEST_F(Cluster, RoomsAreListedAndJoinedAcrossProcesses) {
    World w(Backend::RoomServer, address(first));
    Client& a = w.connected("Ace", address(first));
    a.net().createRoom("Shared");
    ASSERT_TRUE(w.until([&] { return a.net().inRoom(); }));

    Client& b = w.connected("Bee", address(second));
    b.net().joinLobby();
    ASSERT_TRUE(w.until([&] { return b.rec->lastListing("Shared") != nullptr; }));
    EXPECT_EQ(b.rec->lastListing("Shared")->playerCount, 1);
    b.net().joinRoom("Shared");
    ASSERT_TRUE(w.until([&] { return b.net().inRoom(); }));
    ASSERT_TRUE(w.until([&] { return a.rec->has("entered " + std::to_string(b.actor()) + " Bee"); }));
    EXPECT_EQ(b.net().masterClient()->nickName(), "Ace");

    b.net().raiseEvent(1, NetArray{"Start"});
    ASSERT_TRUE(w.until([&] { return a.rec->events.size() == 1; }));
    EXPECT_EQ(a.rec->events[0].sender, b.actor());

    // A room made on the second process shows in a lobby of the first.
    Client& c = w.connected("Cat", address(first));
    c.net().joinLobby();
    Client& d = w.connected("Dot", address(second));
    d.net().createRoom("Other");
    ASSERT_TRUE(w.until([&] { return c.rec->lastListing("Other") != nullptr; }));
    // Names are unique across the processes.
    Client& e = w.connected("Eve", address(second));
    e.net().createRoom("Shared");
    ASSERT_TRUE(w.until([&] { return e.rec->hasPrefix("createFailed"); }));

    // The master's leaving is announced across the processes too.
    a.net().leaveRoom();
    ASSERT_TRUE(w.until([&] { return b.rec->has("master " + std::to_string(b.actor())); }));
}
