// Every operation of the networking service, run on both backends from one table.
#include "NetTestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace nettest;

namespace {

// One row of the table. `run` is a plain function pointer, so its lambda can't capture anything
// and gets all it works with from the World. `name` becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct Case {
    const char* name;
    void (*run)(World& w);
};

// The node is made by the "Menu" scene, so cases that use the result unchecked have to stay in
// that scene.
RpcProbe* playerListProbe(Client& c) {
    Node* n = c.engine().findByName("PlayerList");
    return n ? n->getComponent<RpcProbe>() : nullptr;
}

NetworkView* playerListView(Client& c) {
    Node* n = c.engine().findByName("PlayerList");
    return n ? n->getComponent<NetworkView>() : nullptr;
}

// Searches this client's own engine, so the result is its local copy, or null while none has
// arrived. With several drones of one owner it returns whichever is found first, so the cases
// spawn at most one per member.
TestMover* droneOf(Client& c, int owner) {
    for (TestMover* m : c.engine().findObjectsOfType<TestMover>())
        if (m->node().getComponent<NetworkView>()->ownerActorNr == owner) return m;
    return nullptr;
}

// An ASSERT returns from the lambda it stands in, which ends that case alone; this is why the
// lambdas return void. ASSERT guards waits whose outcome later lines depend on, EXPECT the checks
// that may fail side by side.
const Case cases[] = {
    {"ConnectThenLobbyListsNoRooms",
     [](World& w) {
         Client& a = w.connected("Ace");
         EXPECT_TRUE(a.net().isConnectedAndReady());
         EXPECT_EQ(a.net().state(), ClientState::ConnectedToMaster);
         ASSERT_TRUE(a.net().joinLobby());
         ASSERT_TRUE(w.until([&] { return a.net().inLobby(); }));
         EXPECT_TRUE(a.rec->has("joinedLobby"));
         // The recorder writes "roomList" for an empty listing as well, so this wait can end
         // although there is no room.
         EXPECT_TRUE(w.until([&] { return a.rec->has("roomList"); }));
         EXPECT_EQ(a.rec->lastListing("Race1"), nullptr);
     }},
    {"LobbyHearsRoomsComeAndGo",
     [](World& w) {
         Client& a = w.connected("Ace");
         a.net().joinLobby();
         ASSERT_TRUE(w.until([&] { return a.rec->has("roomList"); }));
         Client& b = w.connected("Bee");
         b.net().createRoom("Moon");
         // The listing and the creator's own entry may come in either order. Both are awaited
         // because Bee has to be in the room before leaving it.
         ASSERT_TRUE(w.until([&] { return a.rec->lastListing("Moon") != nullptr && b.net().inRoom(); }));
         EXPECT_FALSE(a.rec->lastListing("Moon")->removedFromList);
         // No options were given, so 4 is the default size; the case with a fifth player relies on
         // it too.
         EXPECT_EQ(a.rec->lastListing("Moon")->maxPlayers, 4);
         b.net().leaveRoom();
         // A vanished room is reported by a further entry with removedFromList set, not by its
         // absence. lastListing reads the newest entry first, so the earlier one doesn't hide it.
         ASSERT_TRUE(w.until([&] { return a.rec->lastListing("Moon")->removedFromList; }));
     }},
    {"CreateThenJoinShowsEveryoneWithNicknamesAndActorNumbers",
     [](World& w) {
         auto c = w.room(2);
         Client& a = *c[0];
         Client& b = *c[1];
         EXPECT_TRUE(a.rec->has("created"));
         EXPECT_TRUE(a.rec->has("joined"));
         EXPECT_FALSE(b.rec->has("created"));
         EXPECT_TRUE(b.rec->has("joined"));
         EXPECT_TRUE(a.rec->has("entered " + std::to_string(b.actor()) + " Bee"));
         EXPECT_NE(a.actor(), b.actor());
         ASSERT_EQ(b.net().playerList().size(), 2u);
         EXPECT_EQ(b.player(a.actor())->nickName(), "Ace");
         EXPECT_TRUE(a.net().isMasterClient());
         EXPECT_FALSE(b.net().isMasterClient());
         EXPECT_EQ(b.net().masterClient()->actorNumber(), a.actor());
         EXPECT_EQ(b.net().currentRoom()->name(), "Race1");
         EXPECT_EQ(b.net().currentRoom()->maxPlayers(), 4);
         // The same member is the same player object while the room lasts.
         EXPECT_EQ(b.player(a.actor()), b.net().masterClient());
     }},
    {"CreatingATakenNameFails",
     [](World& w) {
         w.room(1, "Moon");
         Client& b = w.connected("Bee");
         b.net().createRoom("Moon");
         // Waiting for the exact code means a failure for another reason doesn't count.
         ASSERT_TRUE(w.until([&] { return b.rec->count("createFailed " + std::to_string(ErrorCode::GameIdAlreadyExists)) == 1; }));
         EXPECT_FALSE(b.net().inRoom());
         EXPECT_TRUE(b.net().isConnectedAndReady());
     }},
    {"JoinOrCreateCreatesOnceThenJoins",
     [](World& w) {
         Client& a = w.connected("Ace");
         Client& b = w.connected("Bee");
         a.net().joinOrCreateRoom("City");
         // Ace must be inside before Bee asks, or it would be open which of the two creates the
         // room.
         ASSERT_TRUE(w.until([&] { return a.net().inRoom(); }));
         b.net().joinOrCreateRoom("City");
         ASSERT_TRUE(w.until([&] { return b.net().inRoom(); }));
         EXPECT_TRUE(a.rec->has("created"));
         EXPECT_FALSE(b.rec->has("created"));
         EXPECT_EQ(b.net().playerList().size(), 2u);
     }},
    {"JoiningARoomThatIsNotThereFails",
     [](World& w) {
         Client& a = w.connected("Ace");
         a.net().joinRoom("Nowhere");
         // Waits for a failure with any code, so a wrong code shows up at once in the next check
         // instead of as a wait that runs out.
         ASSERT_TRUE(w.until([&] { return a.rec->hasPrefix("joinFailed"); }));
         EXPECT_TRUE(a.rec->has("joinFailed " + std::to_string(ErrorCode::GameDoesNotExist)));
         EXPECT_FALSE(a.net().inRoom());
     }},
    {"AFailedJoinStaysInTheLobby",
     [](World& w) {
         Client& a = w.connected("Ace");
         a.net().joinLobby();
         ASSERT_TRUE(w.until([&] { return a.net().inLobby(); }));
         a.net().joinRoom("Nowhere");
         ASSERT_TRUE(w.until([&] { return a.rec->hasPrefix("joinFailed"); }));
         EXPECT_TRUE(a.net().inLobby());
         // The inLobby flag is only the client's own view. A room made afterwards must still show
         // up in Ace's listing, which proves that updates keep coming.
         Client& b = w.connected("Bee");
         b.net().createRoom("Later");
         ASSERT_TRUE(w.until([&] { return a.rec->lastListing("Later") != nullptr; }));
     }},
    {"AFifthPlayerIsRefused",
     [](World& w) {
         auto c = w.room(4);
         Client& e = w.connected("Eve");
         e.net().joinRoom("Race1");
         ASSERT_TRUE(w.until([&] { return e.rec->hasPrefix("joinFailed"); }));
         EXPECT_TRUE(e.rec->has("joinFailed " + std::to_string(ErrorCode::GameFull)));
         EXPECT_FALSE(e.net().inRoom());
         // Nor does join-or-create make a second room of that name.
         e.net().joinOrCreateRoom("Race1");
         // The first attempt left one GameFull line. The second may be reported as a failed join
         // or a failed create, so the two counts are added: 1 + 1 = 2 either way.
         ASSERT_TRUE(w.until([&] { return e.rec->count("joinFailed " + std::to_string(ErrorCode::GameFull)) +
                                                e.rec->count("createFailed " + std::to_string(ErrorCode::GameFull)) ==
                                            2; }));
         EXPECT_FALSE(e.net().inRoom());
         // Gives a wrongly admitted fifth player time to show up before the members are counted.
         w.frames(5);
         EXPECT_EQ(c[0]->net().playerList().size(), 4u);
     }},
    {"ASmallerRoomIsFullSooner",
     [](World& w) {
         RoomOptions two;
         two.maxPlayers = 2;
         w.room(2, "Duo", two);
         Client& c = w.connected("Cat");
         c.net().joinRoom("Duo");
         ASSERT_TRUE(w.until([&] { return c.rec->hasPrefix("joinFailed"); }));
     }},
    {"AClosedRoomRefusesNewcomersAndLeavesTheList",
     [](World& w) {
         auto c = w.room(2);
         Client& watcher = w.connected("Dot");
         watcher.net().joinLobby();
         // The entry must exist before the room closes: the later wait reads lastListing without a
         // null check.
         ASSERT_TRUE(w.until([&] { return watcher.rec->lastListing("Race1") != nullptr; }));
         EXPECT_FALSE(watcher.rec->lastListing("Race1")->removedFromList);
         c[0]->net().currentRoom()->setIsOpen(false);
         c[0]->net().currentRoom()->setIsVisible(false);
         // Checked on the guest, not on the master who made the change, so it shows that both
         // flags travelled.
         ASSERT_TRUE(w.until([&] { return !c[1]->net().currentRoom()->isOpen() &&
                                         !c[1]->net().currentRoom()->isVisible(); }));
         ASSERT_TRUE(w.until([&] { return watcher.rec->lastListing("Race1")->removedFromList; }));
         watcher.net().joinRoom("Race1");
         ASSERT_TRUE(w.until([&] { return watcher.rec->hasPrefix("joinFailed"); }));
         EXPECT_TRUE(watcher.rec->has("joinFailed " + std::to_string(ErrorCode::GameClosed)));
         EXPECT_FALSE(watcher.net().inRoom());
     }},
    {"AGuestCannotCloseTheRoom",
     [](World& w) {
         auto c = w.room(2);
         c[1]->net().currentRoom()->setIsOpen(false);
         // Waiting for the refusal before the master acts fixes the order of the two changes,
         // which the check below depends on.
         ASSERT_TRUE(w.until([&] { return c[1]->rec->has("refused flags"); }));
         // A later change by the master arrives after the refused one would have.
         c[0]->net().currentRoom()->setIsVisible(false);
         ASSERT_TRUE(w.until([&] { return !c[1]->net().currentRoom()->isVisible(); }));
         EXPECT_TRUE(c[0]->net().currentRoom()->isOpen());
         EXPECT_TRUE(c[1]->net().currentRoom()->isOpen());
     }},
    {"TheMasterLeavesAndANewMasterIsAnnounced",
     [](World& w) {
         auto c = w.room(4);
         // The second to join is expected to take over. With four members there are two others who
         // could be picked wrongly, and each remaining member must name the same successor.
         const int second = c[1]->actor();
         c[0]->net().leaveRoom();
         for (int i = 1; i < 4; ++i) {
             Client& x = *c[i];
             ASSERT_TRUE(w.until([&] { return x.rec->has("master " + std::to_string(second)); }))
                 << "member " << i;
             EXPECT_TRUE(x.rec->has("left " + std::to_string(c[0]->actor())));
             EXPECT_EQ(x.net().playerList().size(), 3u);
         }
         EXPECT_TRUE(c[1]->net().isMasterClient());
         EXPECT_FALSE(c[2]->net().isMasterClient());
         // The leaver is waited for separately, since the others can hear of the departure before
         // its own callback has run.
         ASSERT_TRUE(w.until([&] { return c[0]->rec->has("leftRoom"); }));
         EXPECT_FALSE(c[0]->net().inRoom());
         // Back on the master server after leaving.
         EXPECT_EQ(c[0]->rec->count("connected"), 2);
     }},
    {"PropertyChangesReachEveryoneTheSenderToo",
     [](World& w) {
         auto c = w.room(3);
         Client& b = *c[1];
         b.net().localPlayer()->setCustomProperties({{"RandomNumber", true}});
         const std::string line = "props " + std::to_string(b.actor()) + " RandomNumber=true";
         // The loop includes the sender, whose own recorder must get the same line.
         for (Client* x : c)
             ASSERT_TRUE(w.until([&] { return x->rec->has(line); }));
         EXPECT_TRUE(c[0]->player(b.actor())->customProperties().at("RandomNumber").asBool());
         EXPECT_TRUE(b.net().localPlayer()->customProperties().at("RandomNumber").asBool());
         b.net().localPlayer()->setCustomProperties({{"LastScore", 41.5f}});
         ASSERT_TRUE(w.until([&] { return c[2]->player(b.actor())->customProperties().count("LastScore") == 1; }));
         EXPECT_FLOAT_EQ(c[2]->player(b.actor())->customProperties().at("LastScore").asFloat(), 41.5f);
         // A second change is merged into the properties: setting LastScore must not drop the
         // RandomNumber set before.
         EXPECT_EQ(c[2]->player(b.actor())->customProperties().count("RandomNumber"), 1u);
     }},
    {"NobodySetsSomeoneElsesProperties",
     [](World& w) {
         auto c = w.room(3);
         Client& a = *c[0];
         Client& b = *c[1];
         // Two attempts from different sides: the master changes Bee's properties through the
         // service, and Bee names Ace's actor number in a raw message. Being master gives no right
         // to do it either.
         a.player(b.actor())->setCustomProperties({{"RandomNumber", true}});
         b.raw("props", NetMap{{"actor", a.actor()}, {"props", NetMap{{"LastScore", 1.0}}}});
         ASSERT_TRUE(w.until([&] { return a.rec->has("refused props") && b.rec->has("refused props"); }));
         // A permitted change serves as a marker. Bee sends it after the refused one, so once Cat
         // has it, the earlier message would have arrived as well and the absence checks below
         // mean something.
         b.net().localPlayer()->setCustomProperties({{"marker", 1}});
         ASSERT_TRUE(w.until([&] { return c[2]->rec->has("props " + std::to_string(b.actor()) + " marker=1"); }));
         for (Client* x : c) {
             EXPECT_EQ(x->player(b.actor())->customProperties().count("RandomNumber"), 0u);
             EXPECT_EQ(x->player(a.actor())->customProperties().count("LastScore"), 0u);
         }
     }},
    {"APlayersPropertiesStaySmall",
     [](World& w) {
         auto c = w.room(2);
         NetProperties many;
         // The loop makes 65 keys, k0 to k64, all sent as one change.
         for (int i = 0; i < 65; ++i)
             many["k" + std::to_string(i)] = i;
         c[1]->net().localPlayer()->setCustomProperties(many);
         ASSERT_TRUE(w.until([&] { return c[1]->rec->has("refused props"); }));
         c[1]->net().localPlayer()->setCustomProperties({{"marker", 1}});
         // The second client to join has actor number 2, so the line can be written out.
         ASSERT_TRUE(w.until([&] { return c[0]->rec->has("props 2 marker=1"); }));
         // Only the marker is there: the oversized change is refused as a whole, not cut down to
         // the keys that would fit.
         EXPECT_EQ(c[0]->player(2)->customProperties().size(), 1u);
     }},
    {"RemoteCallsReachTheMasterStampedWithTheCaller",
     [](World& w) {
         auto c = w.room(3);
         Client& b = *c[1];
         playerListView(b)->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {b.actor(), true});
         // Only the master's probe is awaited. That nobody else got the call is checked further
         // down, after some spare frames.
         ASSERT_TRUE(w.until([&] { return playerListProbe(*c[0])->calls.size() == 1; }));
         // This refers into the vector, so it is used only before the next call adds an element
         // and may move the storage.
         const RpcProbe::Call& call = playerListProbe(*c[0])->calls[0];
         EXPECT_EQ(call.sender, b.actor());
         EXPECT_EQ(call.args[0].asInt(), b.actor());
         EXPECT_TRUE(call.args[1].asBool());
         w.frames(5);
         EXPECT_TRUE(playerListProbe(b)->calls.empty());
         EXPECT_TRUE(playerListProbe(*c[2])->calls.empty());
         // On the master itself the call runs at once.
         playerListView(*c[0])->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {c[0]->actor(), false});
         EXPECT_EQ(playerListProbe(*c[0])->calls.size(), 2u);
         EXPECT_EQ(playerListProbe(*c[0])->calls[1].sender, c[0]->actor());
     }},
    {"ASenderCannotBeForged",
     [](World& w) {
         auto c = w.room(3);
         Client& a = *c[0];
         Client& b = *c[1];
         // An event, a remote call and a property change each claim Ace as sender. What the
         // receivers record must still name Bee, who sent them.
         b.raw("ev", NetMap{{"code", 5}, {"data", "hi"}, {"sender", a.actor()}, {"to", 0}});
         b.raw("rpc", NetMap{{"view", 1}, {"method", "RPC_ChangeReadyState"}, {"args", NetArray{a.actor(), true}},
                             {"sender", a.actor()}, {"to", 2}});
         b.raw("props", NetMap{{"props", NetMap{{"who", "me"}}}, {"sender", a.actor()}});
         // A text value is recorded with its quotes, hence who=\"me\" in the expected line.
         ASSERT_TRUE(w.until([&] { return c[2]->rec->events.size() == 1 && playerListProbe(a)->calls.size() == 1 &&
                                         c[2]->rec->has("props " + std::to_string(b.actor()) + " who=\"me\""); }));
         EXPECT_EQ(c[2]->rec->events[0].sender, b.actor());
         // The call's arguments also hold Ace's number, but they are plain data. Only the sender
         // given with the call is the caller's identity.
         EXPECT_EQ(playerListProbe(a)->calls[0].sender, b.actor());
         EXPECT_EQ(c[2]->player(a.actor())->customProperties().count("who"), 0u);
     }},
    {"EventsWithOneByteCodesGoToTheOthers",
     [](World& w) {
         auto c = w.room(3);
         Client& a = *c[0];
         // Codes 0 and 255 are the two ends of one byte. The checks below go by index, so they
         // also expect the three events in the order sent, although the first one goes out
         // unreliably.
         a.net().raiseEvent(0, NetArray{"", 9.0f}, {}, SendOptions::unreliable());
         a.net().raiseEvent(1, NetArray{"Start"});
         a.net().raiseEvent(255, NetValue{});
         for (int i : {1, 2})
             ASSERT_TRUE(w.until([&] { return c[i]->rec->events.size() == 3; }));
         const EventData& tick = c[1]->rec->events[0];
         EXPECT_EQ(tick.code, 0);
         EXPECT_EQ(tick.sender, a.actor());
         // A bare 0 is also a null pointer constant in C++, so index zero is written with its
         // type; the 1 below needs no such care.
         EXPECT_EQ(tick.customData[std::size_t{0}].asString(), "");
         EXPECT_FLOAT_EQ(tick.customData[1].asFloat(), 9.0f);
         EXPECT_EQ(c[1]->rec->events[1].customData[std::size_t{0}].asString(), "Start");
         EXPECT_EQ(c[2]->rec->events[2].code, 255);
         // By default the sender is left out. The spare frames would let a wrongly returned event
         // arrive before the check.
         w.frames(5);
         EXPECT_TRUE(a.rec->events.empty());
         // Everyone, the sender included.
         RaiseEventOptions all;
         all.receivers = ReceiverGroup::All;
         c[1]->net().raiseEvent(7, 1, all);
         // Bee already had three events from Ace, so its own one makes four. Ace had none, so this
         // is its first.
         ASSERT_TRUE(w.until([&] { return a.rec->events.size() == 1 && c[1]->rec->events.size() == 4; }));
         EXPECT_EQ(a.rec->events[0].sender, c[1]->actor());
     }},
    {"TheMasterLoadsASceneForEveryone",
     [](World& w) {
         auto c = w.room(3);
         ASSERT_TRUE(c[0]->net().loadLevel(1));
         // Guests make no load call of their own: World::add sets automaticallySyncScene on each
         // client. Build index 1 is "Race".
         for (Client* x : c)
             ASSERT_TRUE(w.until([&] { return x->engine().activeScene().buildIndex() == 1; }));
         EXPECT_EQ(c[2]->engine().activeSceneName(), "Race");
     }},
    {"AGuestCannotLoadASceneForEveryone",
     [](World& w) {
         auto c = w.room(3);
         // The call reports failure to its caller by returning false, and the refusal is also
         // recorded through the callback awaited next.
         EXPECT_FALSE(c[1]->net().loadLevel(1));
         ASSERT_TRUE(w.until([&] { return c[1]->rec->has("refused scene"); }));
         w.frames(5);
         // The guest itself is included, so a refused load must not change its own scene either.
         for (Client* x : c)
             EXPECT_EQ(x->engine().activeSceneName(), "Menu");
     }},
    {"SpawnedObjectsBelongToTheirCreatorOnEveryMember",
     [](World& w) {
         auto c = w.room(3);
         Client& b = *c[1];
         // The creator's object is there when the call returns, so it is checked without stepping.
         // glm's quaternion takes w first, which makes (1, 0, 0, 0) no rotation.
         Node* mine = b.net().instantiate(kDrone, {1, 2, 3}, glm::quat(1, 0, 0, 0));
         ASSERT_NE(mine, nullptr);
         EXPECT_TRUE(mine->getComponent<NetworkView>()->isMine());
         EXPECT_TRUE(mine->getComponent<TestMover>()->mineAtAwake);
         for (int i : {0, 2}) {
             ASSERT_TRUE(w.until([&] { return droneOf(*c[i], b.actor()) != nullptr; }));
             TestMover* copy = droneOf(*c[i], b.actor());
             EXPECT_FALSE(copy->mineAtAwake);
             // TestMover stores the owner in Awake and never updates it, so this holds only if the
             // view had its owner before Awake ran.
             EXPECT_EQ(copy->ownerAtAwake, b.actor());
             EXPECT_EQ(copy->node().getComponent<NetworkView>()->viewID, mine->getComponent<NetworkView>()->viewID);
             EXPECT_EQ(copy->node().position(), glm::vec3(1, 2, 3));
             EXPECT_EQ(copy->node().getComponent<NetworkView>()->owner()->nickName(), "Bee");
         }
     }},
    {"OwnedObjectsStreamTheirState",
     [](World& w) {
         auto c = w.room(2);
         Node* mine = c[0]->net().instantiate(kDrone, {0, 0, 0}, glm::quat(1, 0, 0, 0));
         ASSERT_TRUE(w.until([&] { return droneOf(*c[1], c[0]->actor()) != nullptr; }));
         mine->setPosition({5, 6, 7});
         // Exact comparison works because small whole numbers have an exact float form. The copy
         // is looked up anew on each check.
         ASSERT_TRUE(w.until([&] { return droneOf(*c[1], c[0]->actor())->node().position() == glm::vec3(5, 6, 7); }));
         // The copy's state is not sent back, nor taken from anyone else.
         TestMover* copy = droneOf(*c[1], c[0]->actor());
         copy->node().setPosition({-1, -1, -1});
         // Twenty frames give the copy's changed position ample chance to travel back, which would
         // overwrite the owner's (5, 6, 7).
         w.frames(20);
         EXPECT_EQ(mine->position(), glm::vec3(5, 6, 7));
     }},
    {"NobodyStreamsOrSpawnsForSomeoneElse",
     [](World& w) {
         auto c = w.room(3);
         Client& a = *c[0];
         Client& b = *c[1];
         Node* mine = a.net().instantiate(kDrone, {1, 1, 1}, glm::quat(1, 0, 0, 0));
         const int id = mine->getComponent<NetworkView>()->viewID;
         ASSERT_TRUE(w.until([&] { return droneOf(*c[2], a.actor()) != nullptr; }));
         // Bee sends three raw messages about things that are Ace's: a new position for the drone,
         // a spawn and a destroy. Cat, who takes no part, is the one to look at afterwards.
         b.raw("s", NetMap{{"views", NetArray{NetArray{id, NetArray{9.0, 9.0, 9.0}}}}});
         // The view id is built from Ace's actor number: for actor 1 it is 1 * 1000 + 500 = 1500,
         // so Bee spawns under Ace's name.
         b.raw("spawn", NetMap{{"path", kDrone}, {"pos", NetArray{0, 0, 0}}, {"rot", NetArray{0, 0, 0, 1}},
                               {"views", NetArray{a.actor() * 1000 + 500}}});
         b.raw("destroy", NetMap{{"views", NetArray{id}}});
         ASSERT_TRUE(w.until([&] { return b.rec->has("refused spawn"); }));
         // An allowed event sent after the three messages. When Cat has it, their effects would
         // have reached Cat too, so unchanged state is a real result and not just an early look.
         b.net().raiseEvent(3, 0);
         ASSERT_TRUE(w.until([&] { return c[2]->rec->events.size() == 1; }));
         w.frames(3);
         EXPECT_NE(droneOf(*c[2], a.actor()), nullptr);
         // Exactly one drone: none fewer through the destroy and none more through the spawn.
         EXPECT_EQ(c[2]->engine().findObjectsOfType<TestMover>().size(), 1u);
         EXPECT_NE(droneOf(*c[2], a.actor())->node().position(), glm::vec3(9, 9, 9));
     }},
    {"ALateJoinerFollowsTheSceneAndMeetsWhatWasSpawned",
     [](World& w) {
         auto c = w.room(2);
         c[0]->net().loadLevel(1);
         // Bee has to be in the new scene before spawning, so that the drone isn't made in the
         // scene about to be replaced.
         ASSERT_TRUE(w.until([&] { return c[1]->engine().activeScene().buildIndex() == 1; }));
         c[0]->net().instantiate(kDrone, {4, 0, 0}, glm::quat(1, 0, 0, 0));
         c[1]->net().instantiate(kDrone, {8, 0, 0}, glm::quat(1, 0, 0, 0));
         // Each member must hold both drones, its own and the other's copy, before the late client
         // comes in.
         ASSERT_TRUE(w.until([&] { return c[0]->engine().findObjectsOfType<TestMover>().size() == 2 &&
                                         c[1]->engine().findObjectsOfType<TestMover>().size() == 2; }));
         Client& late = w.connected("Cat");
         late.net().joinRoom("Race1");
         // Scene and objects are awaited together, as the drones count only if they are there in
         // the scene the room has moved to.
         ASSERT_TRUE(w.until([&] { return late.engine().activeScene().buildIndex() == 1 &&
                                         late.engine().findObjectsOfType<TestMover>().size() == 2; }));
         // The drones differ in x, 4 for the master's and 8 for the guest's, so a mix-up of owners
         // would show here.
         EXPECT_EQ(droneOf(late, c[0]->actor())->node().position(), glm::vec3(4, 0, 0));
         EXPECT_FALSE(droneOf(late, c[1]->actor())->mineAtAwake);
     }},
    {"WhatALeaverSpawnedGoesWithIt",
     [](World& w) {
         auto c = w.room(2);
         c[1]->net().instantiate(kDrone, {0, 0, 0}, glm::quat(1, 0, 0, 0));
         ASSERT_TRUE(w.until([&] { return droneOf(*c[0], c[1]->actor()) != nullptr; }));
         c[1]->net().leaveRoom();
         ASSERT_TRUE(w.until([&] { return c[0]->engine().findObjectsOfType<TestMover>().empty(); }));
         // The leaver loses its own object as well, not just the copy held by the member who
         // stays.
         ASSERT_TRUE(w.until([&] { return c[1]->engine().findObjectsOfType<TestMover>().empty(); }));
     }},
    {"TheOwnerDestroysItsObjectEverywhere",
     [](World& w) {
         auto c = w.room(2);
         Node* mine = c[1]->net().instantiate(kDrone, {0, 0, 0}, glm::quat(1, 0, 0, 0));
         ASSERT_TRUE(w.until([&] { return droneOf(*c[0], c[1]->actor()) != nullptr; }));
         // The caller is the master, yet only the owner may destroy: the call returns false and
         // sends the test on with the object still in place.
         EXPECT_FALSE(c[0]->net().destroy(droneOf(*c[0], c[1]->actor())->node()));
         // `mine` must not be used after this call.
         EXPECT_TRUE(c[1]->net().destroy(*mine));
         ASSERT_TRUE(w.until([&] { return c[0]->engine().findObjectsOfType<TestMover>().empty(); }));
     }},
    {"MalformedMessagesAreDroppedAndNothingStops",
     [](World& w) {
         auto c = w.room(3);
         Client& b = *c[1];
         // Each entry is paired by index with the message type in the array below, so the two must
         // keep the same length and order. The entries have wrong types, missing fields or values
         // out of range, such as code 300, which doesn't fit in one byte.
         const NetValue junk[] = {
             NetValue("just text"),
             NetMap{{"code", 300}},
             NetMap{{"code", "zero"}},
             NetMap{{"view", "x"}, {"method", 3}},
             NetMap{{"props", 5}},
             NetMap{{"open", "yes"}},
             NetMap{{"index", NetArray{}}},
             NetMap{{"path", ""}, {"pos", 1}},
             NetMap{{"views", "all"}},
             NetMap{{"views", NetArray{NetArray{1}}}},
         };
         const char* types[] = {"ev", "ev", "ev", "rpc", "props", "flags", "scene", "spawn", "destroy", "s"};
         for (std::size_t i = 0; i < std::size(junk); ++i)
             b.raw(types[i], junk[i]);
         // A type the room doesn't know, with a body that is well formed.
         b.raw("no-such-thing", NetMap{});
         b.net().raiseEvent(9, "still here");
         // The good event was sent last, so all the junk came before it. A size of exactly 1 also
         // shows that none of the three malformed events was delivered.
         ASSERT_TRUE(w.until([&] { return c[0]->rec->events.size() == 1 && c[2]->rec->events.size() == 1; }));
         EXPECT_EQ(c[0]->rec->events[0].code, 9);
         EXPECT_TRUE(b.net().inRoom());
         EXPECT_EQ(c[0]->net().playerList().size(), 3u);
     }},
    {"DisconnectingSaysWhy",
     [](World& w) {
         auto c = w.room(2);
         c[1]->net().disconnect();
         ASSERT_TRUE(w.until([&] { return c[1]->rec->has("disconnected DisconnectByClientLogic"); }));
         EXPECT_FALSE(c[1]->net().isConnected());
         EXPECT_FALSE(c[1]->net().inRoom());
         // The second client has actor number 2. The member who stays hears of a disconnect in the
         // same way as of a player leaving.
         ASSERT_TRUE(w.until([&] { return c[0]->rec->has("left " + std::to_string(2)); }));
     }},
    {"NetworkTimeRunsTheSameForEveryone",
     [](World& w) {
         auto c = w.room(2);
         const double t0 = c[0]->net().time();
         // On the in-process backend until gives up after 600 steps, so these must cover more than
         // half a second of network time.
         ASSERT_TRUE(w.until([&] { return c[0]->net().time() > t0 + 0.5; }));
         // A second clock that had stood still at t0 would be off by more than 0.5, so a tolerance
         // of 0.25 tells it apart while leaving room for small differences.
         EXPECT_NEAR(c[0]->net().time(), c[1]->net().time(), 0.25);
     }},
};

class NetworkServiceTable : public ::testing::TestWithParam<std::tuple<Backend, Case>> {};

} // namespace

TEST_P(NetworkServiceTable, Holds) {
    // Each test has a World of its own, so no client is carried over from one case to the next.
    // Its destructor tears the engines down even when a case ended early.
    World w(std::get<0>(GetParam()));
    std::get<1>(GetParam()).run(w);
}

// Combine pairs each backend with each row, so a new row in the table is run on both without
// further changes.
INSTANTIATE_TEST_SUITE_P(Backends, NetworkServiceTable,
                         ::testing::Combine(::testing::Values(Backend::InProcess, Backend::RoomServer), ::testing::ValuesIn(cases)),
                         [](const auto& info) {
                             // Gives names such as InProcess_CreatingATakenNameFails, so a failure
                             // shows its backend and the case can be picked with a filter.
                             return backendName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });
