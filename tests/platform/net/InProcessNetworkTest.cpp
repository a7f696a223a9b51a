// What only the in-process backend can show exactly: frame counts, rates and a server that fails.
#include "NetTestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace nettest;

namespace {

// Hears the service only while enabled.
class Listener : public NetworkBehaviour {
    ENGINE_COMPONENT(Listener)
public:
    // Counts the calls, so a test can tell heard events from missed ones.
    int events = 0;
    void OnEvent(const EventData&) override { ++events; }
};

} // namespace

// Raises one event per frame on the first client and watches how many reach the second in each
// step. The sizes of these groups show the send rate.
TEST(InProcessNetwork, WhatIsSentGoesOutAtTheSendRate) {
    World w(Backend::InProcess);
    auto c = w.room(2);
    // One event raised every frame arrives in batches, one batch per send tick.
    auto batchesOver = [&](int frames) {
        std::vector<std::size_t> sizes;
        for (int i = 0; i < frames; ++i) {
            const std::size_t before = c[1]->rec->events.size();
            c[0]->engine().makeCurrent();
            c[0]->net().raiseEvent(1, i);
            w.step();
            // Frames in which nothing arrives add no entry, so the list holds one size per batch.
            if (c[1]->rec->events.size() != before) sizes.push_back(c[1]->rec->events.size() - before);
        }
        return sizes;
    };
    // 60 frames a second, 20 sends a second: every third frame.
    const auto at20 = batchesOver(30);
    // 30 frames at one send in three give 10 batches, or 9 when the loop starts partway through a
    // send interval.
    EXPECT_GE(at20.size(), 9u);
    EXPECT_LE(at20.size(), 10u);
    // The first batch is left out because it may cover only part of an interval.
    for (std::size_t i = 1; i < at20.size(); ++i)
        EXPECT_EQ(at20[i], 3u);

    c[0]->net().sendRate = 60;
    const auto at60 = batchesOver(10);
    EXPECT_GE(at60.size(), 9u);

    // Sent at once on request.
    c[0]->net().sendRate = 1;
    // At one send a second, an event raised after this would normally wait many frames.
    w.frames(1);
    const std::size_t before = c[1]->rec->events.size();
    c[0]->net().raiseEvent(2, 0);
    c[0]->net().sendAllOutgoingCommands();
    // Only the receiver is stepped, so the event can have left the sender only through
    // sendAllOutgoingCommands.
    c[1]->harness->frame();
    EXPECT_EQ(c[1]->rec->events.size(), before + 1);
}

TEST(InProcessNetwork, StateStreamsAtTheSerialisationRate) {
    World w(Backend::InProcess);
    auto c = w.room(2);
    c[0]->net().instantiate(kDrone, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    // The copy exists on the second client only once the spawn message has arrived.
    ASSERT_TRUE(w.until([&] { return !c[1]->engine().findObjectsOfType<TestMover>().empty(); }));
    TestMover* copy = c[1]->engine().findObjectsOfType<TestMover>()[0];
    const int before = copy->reads;
    w.frames(60);
    // 60 frames are one second, so the rate before any change is 10 a second.
    EXPECT_EQ(copy->reads - before, 10);

    c[0]->net().serializationRate = 20;
    const int mid = copy->reads;
    w.frames(60);
    // One read more or less is allowed, as the new rate may take effect in the middle of an
    // interval.
    EXPECT_NEAR(copy->reads - mid, 20, 1);
}

TEST(InProcessNetwork, AServerThatIsDownOrNoNetworkRefusesTheConnection) {
    World w(Backend::InProcess);
    Client& a = w.add("Ace");
    EXPECT_EQ(a.net().internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    w.hub()->setServerUp(false);
    a.net().connectUsingSettings();
    ASSERT_TRUE(w.until([&] { return a.rec->has("disconnected ExceptionOnConnect"); }));
    EXPECT_EQ(a.net().state(), ClientState::Disconnected);

    // The server is brought back first, so the second refusal can come only from the missing
    // network.
    w.hub()->setServerUp(true);
    w.hub()->setReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(a.net().internetReachability(), NetworkReachability::NotReachable);
    a.net().connectUsingSettings();
    // The entry from the first attempt is still recorded, so the test waits for a second one;
    // has() would be true at once.
    ASSERT_TRUE(w.until([&] { return a.rec->count("disconnected ExceptionOnConnect") == 2; }));
}

TEST(InProcessNetwork, TheServerDroppingAClientIsReportedToItAndToTheRoom) {
    World w(Backend::InProcess);
    auto c = w.room(3);
    w.hub()->dropClient(0);
    ASSERT_TRUE(w.until([&] { return c[0]->rec->has("disconnected DisconnectByServerLogic"); }));
    // Both remaining clients must name the same new master, the second client, as the dropped one
    // was master.
    ASSERT_TRUE(w.until([&] { return c[1]->rec->has("master " + std::to_string(c[1]->actor())) &&
                                    c[2]->rec->has("master " + std::to_string(c[1]->actor())); }));
    EXPECT_FALSE(c[0]->net().inRoom());
    EXPECT_EQ(c[2]->net().playerList().size(), 2u);
}

TEST(InProcessNetwork, TheAuthorityLogsWhatItDropsAndRefuses) {
    World w(Backend::InProcess);
    auto c = w.room(2);
    // raw() sends the message as given, so the authority is the one to judge it. 256 is one more
    // than a byte can hold.
    c[1]->raw("ev", NetMap{{"code", 256}});
    // The sender is actor 2, not the master, so this well-formed message is refused instead of
    // dropped as malformed.
    c[1]->raw("scene", NetMap{{"index", 1}});
    w.frames(1);
    // Exactly two entries, so joining the room logged nothing.
    ASSERT_EQ(w.hub()->serverLog().size(), 2u);
    EXPECT_EQ(w.hub()->serverLog()[0], "dropped a malformed 'ev' message from actor 2: event codes are one byte");
    EXPECT_EQ(w.hub()->serverLog()[1],
              "refused 'scene' from actor 2: only the master client loads a scene for the room");
}

TEST(InProcessNetwork, PropertiesSetBeforeJoiningTravelIntoTheRoom) {
    World w(Backend::InProcess);
    auto c = w.room(1);
    Client& b = w.connected("Bee");
    // Set while connected but not yet in a room, so the values have to travel with the join.
    b.net().localPlayer()->setCustomProperties({{"RandomNumber", false}});
    b.net().joinRoom("Race1");
    ASSERT_TRUE(w.until([&] {
        // The player is missing until the join arrives, so the pointer is tested first. The key is
        // counted, not its value, because the value is false.
        PlayerRef p = c[0]->player(2);
        return p && p->customProperties().count("RandomNumber") == 1;
    }));
}

TEST(InProcessNetwork, WithoutTheEchoAPropertyChangeIsSeenLocallyAtOnce) {
    World w(Backend::InProcess);
    RoomOptions quiet;
    quiet.broadcastPropsChangeToAll = false;
    auto c = w.room(2, "Quiet", quiet);
    c[1]->net().localPlayer()->setCustomProperties({{"LastScore", 12.5}});
    // No frame has been stepped since the change, so the callback ran inside the setter.
    EXPECT_TRUE(c[1]->rec->has("props 2 LastScore=12.5"));
    ASSERT_TRUE(w.until([&] { return c[0]->rec->has("props 2 LastScore=12.5"); }));
    // Gives a late echo time to arrive; the count must stay at 1.
    w.frames(5);
    EXPECT_EQ(c[1]->rec->count("props 2 LastScore=12.5"), 1);
}

TEST(InProcessNetwork, ComponentsHearTheServiceOnlyWhileEnabled) {
    World w(Backend::InProcess);
    auto c = w.room(2);
    c[1]->engine().makeCurrent();
    Node& n = c[1]->engine().createNode("Listener");
    Listener* l = n.addComponent<Listener>();
    c[0]->net().raiseEvent(4, 0);
    ASSERT_TRUE(w.until([&] { return l->events == 1; }));
    l->setEnabled(false);
    c[0]->net().raiseEvent(4, 0);
    // The client's recorder hears every event, so its count proves that the second one arrived.
    // Without this wait, the unchanged listener count could just mean that the event was still on
    // its way.
    ASSERT_TRUE(w.until([&] { return c[1]->rec->events.size() == 2; }));
    EXPECT_EQ(l->events, 1);
    // A destroyed listener is never called again.
    l->setEnabled(true);
    // The listener was enabled again, so only its destruction can silence it. l dangles from here
    // on, so the recorder alone is checked.
    c[1]->engine().destroyImmediate(&n);
    c[0]->net().raiseEvent(4, 0);
    ASSERT_TRUE(w.until([&] { return c[1]->rec->events.size() == 3; }));
}

TEST(InProcessNetwork, OfflineCallsRunHereAndSpawningNeedsARoom) {
    World w(Backend::InProcess);
    Client& a = w.add("Ace");
    a.engine().makeCurrent();
    Node* list = a.engine().findByName("PlayerList");
    // Outside a room the call runs on this client at once, even though it is addressed to the
    // master; no frame is needed before the check.
    list->getComponent<NetworkView>()->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {0, true});
    EXPECT_EQ(list->getComponent<RpcProbe>()->calls.size(), 1u);
    // Unlike the call above, spawning is refused outside a room: it returns null and logs the
    // reason.
    EXPECT_EQ(a.net().instantiate(kDrone, {}, glm::quat(1, 0, 0, 0)), nullptr);
    EXPECT_TRUE(a.harness->logged("Network: cannot instantiate 'Net/TestDrone' outside a room"));
    EXPECT_FALSE(a.net().raiseEvent(1, 0));
}

TEST(InProcessNetwork, ASpawnOfATemplateThisGameLacksIsLoggedAndSkipped) {
    World w(Backend::InProcess);
    auto c = w.room(2);
    // Sent raw, so the path reaches the room without the sender needing the template either.
    c[0]->raw("spawn", NetMap{{"path", "Net/Missing"}, {"pos", NetArray{0, 0, 0}}, {"rot", NetArray{0, 0, 0, 1}},
                              {"views", NetArray{1001}}});
    ASSERT_TRUE(w.until([&] { return c[1]->harness->logged("Network: a member spawned 'Net/Missing', which this game does not have"); }));
    // One spawn that cannot be made must not cost the client its place in the room.
    EXPECT_TRUE(c[1]->net().inRoom());
}

TEST(NetValue, ReadsLenientlyAndPrintsAsJson) {
    const NetValue v = NetMap{{"a", 9}, {"b", NetArray{true, "x\"y", 1.5, NetValue{}}}};
    // Quotes inside texts are escaped and an empty value prints as null.
    EXPECT_EQ(v.toText(), R"({"a":9,"b":[true,"x\"y",1.5,null]})");
    EXPECT_FLOAT_EQ(v["a"].asFloat(), 9.0f);
    EXPECT_EQ(v["b"][1].asString(), "x\"y");
    // The list has four entries; an index past its end reads as nil.
    EXPECT_TRUE(v["b"][7].isNil());
    // A missing key gives nil, and nil can be indexed again, so a chain of lookups needs no check
    // at each step.
    EXPECT_TRUE(v["missing"]["deeper"].isNil());
    // A list is no number, so the fallback passed in is returned.
    EXPECT_EQ(v["b"].asInt(-1), -1);
}
