// A client is never brought down by what arrives: bodies of the wrong shape and bytes that are no
// msgpack are dropped.
#include "NetTestWorld.h"

#include "platform/net/NetMsgPack.h"

#include <gtest/gtest.h>
#include <random>

using namespace engine;
using namespace nettest;

namespace {

// Hands the service whatever a test puts in.
class ScriptedBackend : public NetworkBackend {
public:
    std::vector<NetIncoming>* feed = nullptr;
    // The answer is only queued here; the service receives it at its next poll, not inside its own
    // connect call.
    void connect(const NetConnectRequest&) override { push(NetIncoming::Kind::Connected); }
    void disconnect() override {}
    void joinLobby() override {}
    void leaveLobby() override {}
    void createRoom(const std::string&, const RoomOptions&) override {}
    void joinRoom(const std::string&) override {}
    void joinOrCreateRoom(const std::string&, const RoomOptions&) override {}
    void leaveRoom() override {}
    void send(const std::string&, const NetValue&, bool) override {}
    // Appends the queued messages in the order they were pushed, then empties the queue so that
    // none is delivered twice.
    void poll(double, std::vector<NetIncoming>& out) override {
        for (NetIncoming& in : pending)
            out.push_back(std::move(in));
        pending.clear();
    }
    double serverTime() const override { return 0.0; }
    NetworkReachability reachability() const override { return NetworkReachability::ReachableViaLocalAreaNetwork; }

    // The type matters for room messages; other kinds are pushed with it left empty.
    void push(NetIncoming::Kind kind, std::string type = {}, NetValue body = {}) {
        NetIncoming in;
        in.kind = kind;
        in.type = std::move(type);
        in.body = std::move(body);
        pending.push_back(std::move(in));
    }
    // Filled by push, drained by poll.
    std::vector<NetIncoming> pending;
};

} // namespace

// Joins a room with a partly broken description, then sends every message type with every wrong
// shape and checks that the room, the players, the scene and the objects are as before.
TEST(NetworkClient, BodiesOfTheWrongShapeChangeNothingAndCrashNothing) {
    engine::testing::Harness h({.scenes = &testScenes()});
    h.loadScene("Menu");
    auto owned = std::make_unique<ScriptedBackend>();
    // Taken before ownership moves to the service, so the test can go on pushing messages into the
    // backend the service now owns.
    ScriptedBackend& b = *owned;
    NetworkService& net = h.engine().module<NetworkService>();
    net.useBackend(std::move(owned));
    // Switched on so that the scene message with index 99 gets as far as looking the scene up.
    net.automaticallySyncScene = true;
    net.connectUsingSettings();
    h.frame();
    // The backend's joinRoom does nothing, so the join is only finished by the room message pushed
    // next.
    ASSERT_TRUE(net.joinRoom("Any"));
    // The player list is a text and the spawns are a number, a text and an empty table. The client
    // must still enter the room, only without them.
    b.push(NetIncoming::Kind::RoomMessage, "room",
           NetMap{{"actor", 1}, {"master", 1}, {"players", "nobody"}, {"spawns", NetArray{1, "x", NetMap{}}}});
    h.frames(2);
    ASSERT_TRUE(net.inRoom());

    // These include bare values, lists where tables belong, fields of the wrong type and numbers
    // out of range.
    const NetValue shapes[] = {NetValue{}, NetValue(7), NetValue("text"), NetArray{NetArray{}}, NetMap{{"views", 3}},
                               NetMap{{"views", NetArray{NetArray{"a", "b"}, 5}}}, NetMap{{"actor", "x"}, {"props", 4}},
                               NetMap{{"index", 99}}, NetMap{{"path", 3}, {"pos", "here"}, {"views", NetArray{-1}}},
                               NetMap{{"view", 1}, {"method", NetArray{}}, {"args", 2}}};
    const char* types[] = {"+p", "-p", "master", "props", "flags", "rpc", "ev", "scene", "spawn", "destroy", "s",
                           "refused", "whatever"};
    // 13 types times 10 shapes make 130 messages, all waiting in the queue for the frames below.
    for (const char* t : types)
        for (const NetValue& s : shapes)
            b.push(NetIncoming::Kind::RoomMessage, t, s);
    b.push(NetIncoming::Kind::LobbyRooms, "", NetValue("not a list"));
    b.push(NetIncoming::Kind::LobbyUpdate, "", NetArray{});
    h.frames(3);
    EXPECT_TRUE(net.inRoom());
    // Only the local player: no malformed message added or removed anyone.
    EXPECT_EQ(net.playerList().size(), 1u);
    EXPECT_EQ(h.engine().activeSceneName(), "Menu");
    EXPECT_TRUE(h.engine().findObjectsOfType<TestMover>().empty());
    // This body is well formed but names a scene the game lacks, so it is reported in the log and
    // the active scene stays.
    EXPECT_TRUE(h.logged("Network: the room loads scene 99, which this game does not have"));
}

// Two values are written back to back into one buffer. The reader moves the position past each
// one, so the second read starts where the first ended, and the final position shows that no byte
// is left over. The 1 << 40 needs more than 32 bits.
TEST(NetMsgPack, ValuesComeBackAsTheyWent) {
    const NetValue v = NetMap{{"code", 255}, {"data", NetArray{"", 9.5, -3, true, NetValue{}}},
                              {"big", std::int64_t{1} << 40}, {"nested", NetMap{{"a", NetArray{NetMap{}}}}}};
    std::string bytes;
    appendMsgPack(bytes, "ev");
    appendMsgPack(bytes, v);
    std::size_t at = 0;
    EXPECT_EQ(readMsgPack(bytes, at), NetValue("ev"));
    EXPECT_EQ(readMsgPack(bytes, at), v);
    EXPECT_EQ(at, bytes.size());
}

TEST(NetMsgPack, BytesThatAreNoValueAreRefusedNeverTrusted) {
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"a string cut short", "\xa5" "ab"},
        {"a table promising entries", "\x85"},
        {"four billion entries", std::string("\xdf\xff\xff\xff\xff", 5)},
        {"a byte msgpack never uses", "\xc1"},
        {"a table keyed by numbers", std::string("\x81\x01\x02", 3)},
        {"nesting too deep", std::string(40, '\x91') + '\x01'},
    };
    for (const Case& c : cases) {
        // A refused read leaves the position where it was, so the caller never ends up in the
        // middle of a broken value.
        std::size_t at = 0;
        EXPECT_FALSE(readMsgPack(c.bytes, at).has_value()) << c.what;
        EXPECT_EQ(at, 0u) << c.what;
    }
    // Random bytes never bring the reader down.
    std::mt19937 rng(7);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    for (int i = 0; i < 2000; ++i) {
        // Lengths run from 0 to 63, so empty input is covered too.
        std::string junk(rng() % 64, '\0');
        for (char& ch : junk)
            ch = static_cast<char>(rng());
        std::size_t at = 0;
        (void)readMsgPack(junk, at);
        // Some junk may happen to be a valid value, so the result is ignored; what must hold is
        // that the position never passes the end.
        EXPECT_LE(at, junk.size());
    }
}
