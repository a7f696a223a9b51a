// What only the real room server can show: frames that are not messages at all, and its log.
#include "NetTestWorld.h"
#include "ServerProcess.h"

#include "platform/net/NetworkSettings.h"
#include "platform/net/RoomServerClient.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace nettest;

namespace {

// The cast is to a reference, so it throws std::bad_cast when the client runs on another backend,
// and a test built on the wrong world fails at once.
RoomServerClient& wire(Client& c) {
    return dynamic_cast<RoomServerClient&>(*c.net().backend());
}

// Takes ints so that values above 0x7f can stand in the list without a narrowing error. A zero is
// kept as a byte like the others: {0xff, 0x00, 0x13} gives a string of length 3.
std::string bytes(std::initializer_list<int> b) {
    std::string s;
    for (int x : b)
        s.push_back(static_cast<char>(x));
    return s;
}

} // namespace

TEST(RoomServer, ABurstOfMalformedFramesLeavesServerAndClientsRunning) {
    World w(Backend::RoomServer);
    auto c = w.room(3, "Garbage");
    Client& b = *c[1];
    const std::string frames[] = {
        "",
        bytes({0xff, 0x00, 0x13}),
        bytes({13}),                         // no message type
        bytes({13, 0xa2, 'e'}),              // a type cut short
        bytes({13, 0xa2, 'e', 'v', 0x85}),   // a table of five entries with none there
        bytes({13, 0xa2, 'e', 'v', 0xdf, 0xff, 0xff, 0xff, 0xff}), // four billion entries promised
        bytes({13, 0xa2, 'e', 'v', 0xc1}),   // a byte msgpack never uses
        bytes({17, 0xa2, 'e', 'v', 1, 2, 3}), // raw bytes, which this room does not take
        bytes({14, 0, 0}),                   // state, which clients do not send
        bytes({10}),                         // a second join acknowledgement
        std::string(2000, '\x0d'),
    };
    // 20 rounds of 11 frames: 220 bad frames go out before the one good event.
    for (int round = 0; round < 20; ++round)
        for (const std::string& f : frames)
            wire(b).sendRawFrame(f);
    // Sent on the same connection after the burst, so its arrival at both other clients shows that
    // the sender was not cut off. A count of exactly 1 shows that no bad frame was passed on as an
    // event before it.
    b.net().raiseEvent(9, "still here");
    ASSERT_TRUE(w.until([&] { return c[0]->rec->events.size() == 1 && c[2]->rec->events.size() == 1; }));
    EXPECT_EQ(c[2]->rec->events[0].sender, b.actor());
    EXPECT_TRUE(b.net().inRoom());
    // running() asks the system about the child, so a server that died just after relaying the
    // event is noticed here.
    EXPECT_TRUE(sharedRoomServer().running());
    EXPECT_NE(sharedRoomServer().output().find("dropped a malformed frame from actor 2"), std::string::npos);

    // A newcomer is still welcome.
    Client& d = w.connected("Dot");
    d.net().joinRoom("Garbage");
    ASSERT_TRUE(w.until([&] { return d.net().inRoom(); }));
}

TEST(RoomServer, TheServerLogsWhatItRefusesAndDrops) {
    World w(Backend::RoomServer);
    auto c = w.room(2, "Logged");
    c[1]->raw("scene", NetMap{{"index", 1}});
    // 256 is one more than a byte can hold.
    c[1]->raw("ev", NetMap{{"code", 256}});
    ASSERT_TRUE(w.until([&] { return c[1]->rec->has("refused scene"); }));
    // Polled, because the server is another process and its log lines may reach the file later
    // than its reply reaches the client. The room's name in both texts keeps them apart from lines
    // about other rooms on the shared server.
    ASSERT_TRUE(w.until([&] {
        const std::string out = sharedRoomServer().output();
        return out.find("[race Logged] refused 'scene' from actor 2: only the master client loads a scene") !=
                   std::string::npos &&
               out.find("[race Logged] dropped a malformed 'ev' message from actor 2: event codes are one byte") !=
                   std::string::npos;
    }));
}

TEST(RoomServer, NoServerThereIsAFailedConnection) {
    World w(Backend::RoomServer);
    Client& a = w.add("Ace");
    // freePort() has closed its own socket by the time it returns, so the address is well formed
    // but has no listener. It must be set before connectUsingSettings() is called.
    a.engine().settings().setString(kServerAddressKey, "ws://127.0.0.1:" + std::to_string(freePort()));
    a.engine().makeCurrent();
    a.net().connectUsingSettings();
    ASSERT_TRUE(w.until([&] { return a.rec->hasPrefix("disconnected"); }));
    EXPECT_EQ(a.rec->lastCause, DisconnectCause::ExceptionOnConnect);
    EXPECT_FALSE(a.net().isConnected());
}

TEST(RoomServer, TheFrameworksOwnClientJoinsOurRoomUnderTheSameChecks) {
    World w(Backend::RoomServer);
    auto c = w.room(2, "Mixed");
    // Port 0: the guest listens nowhere, so ready() says only that the fork worked. That it really
    // joined is shown by the player count reaching 3.
    ServerProcess guest({"node", roomServerDir() + "/tools/js-guest.js", w.address(), "Mixed", "1.0"}, 0);
    ASSERT_TRUE(guest.ready());
    ASSERT_TRUE(w.until([&] { return c[0]->net().playerList().size() == 3; }));
    // The guest came last, so the last entry is taken as its own; the name check below confirms
    // it.
    const int js = c[0]->net().playerList().back()->actorNumber();
    EXPECT_EQ(c[1]->player(js)->nickName(), "JsGuest");
    ASSERT_TRUE(w.until([&] { return c[0]->rec->events.size() == 2 && c[1]->rec->events.size() == 2; }))
        << guest.output();
    for (Client* x : c) {
        EXPECT_EQ(x->rec->events[0].code, 5);
        EXPECT_EQ(x->rec->events[0].sender, js);
        EXPECT_EQ(x->rec->events[1].customData.asString(), "props,flags,scene,spawn");
        // From here on, the checks look for side effects of the guest's attempts: a changed
        // property, a closed room, another scene, a spawned object. None may be there.
        EXPECT_EQ(x->player(c[0]->actor())->customProperties().count("LastScore"), 0u);
        EXPECT_TRUE(x->net().currentRoom()->isOpen());
        EXPECT_EQ(x->engine().activeSceneName(), "Menu");
        EXPECT_TRUE(x->engine().findObjectsOfType<TestMover>().empty());
    }
    // The polling does the work here: exitCode() stays at -1 until a call to running() has
    // collected the ended child.
    ASSERT_TRUE(w.until([&] { return !guest.running(); }));
    EXPECT_EQ(guest.exitCode(), 0) << guest.output();
    ASSERT_TRUE(w.until([&] { return c[1]->rec->has("left " + std::to_string(js)); }));
}

TEST(RoomServer, AServerThatShutsDownDisconnectsItsClients) {
    // A server of its own, since stopping the shared one would take it away from the other tests.
    auto server = startRoomServer();
    ASSERT_TRUE(server->ready()) << server->output();
    World w(Backend::RoomServer, "ws://127.0.0.1:" + std::to_string(server->port()));
    auto c = w.room(2, "Closing");
    // Returns once the process has ended; the clients learn of it on their own connections, hence
    // the waiting below.
    server->stop();
    for (Client* x : c)
        ASSERT_TRUE(w.until([&] { return x->rec->hasPrefix("disconnected"); }));
    EXPECT_EQ(c[0]->rec->lastCause, DisconnectCause::DisconnectByServerLogic);
    EXPECT_FALSE(c[1]->net().inRoom());
    EXPECT_FALSE(c[1]->net().isConnected());
}
