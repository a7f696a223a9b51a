// The lobby scene on the in-process backend: connecting, the room list, the player list with
// the ready check, and the start.
#include "LobbyWorld.h"

#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerListingMenu.h"
#include "multiplayer/RoomListing.h"
#include "multiplayer/RoomListingMenu.h"
#include "platform/net/NetworkView.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include <iostream>

using namespace avicle;
using namespace avicle::testing;
using namespace engine;

namespace {

// Skips rows that are waiting to be destroyed. Callers read the list right after an update, with
// no frame in between, when a removed row may still exist.
std::vector<std::string> rowNames(Member& p) {
    std::vector<std::string> names;
    auto* menu = p.get<RoomListingMenu>(kRooms + "/CreateOrJoinRoomCanvas/RoomList");
    for (const Ref<RoomListing>& row : menu->_listings)
        if (row && !row->node().isDestroyPending()) names.push_back(row->_text->text);
    return names;
}

// Also false when the viewer has no row for that name, so a negative check says something about
// the tick only if the row is known to be there.
bool tickShown(Member& viewer, const std::string& nick) {
    PlayerListing* row = rowOf(viewer, nick);
    return row && row->tickImage && row->tickImage->activeSelf();
}

} // namespace

// Only an empty text is refused; spaces are neither trimmed nor counted as empty.
TEST(Lobby, AnEmptyNameIsRefusedAndANameOfSpacesIsNot) {
    LobbyWorld w;
    Member& p = w.add();
    // The name the menu saved is offered; cleared, the button refuses.
    p.type(kNameScreen + "/Box/NameInput", "");
    p.click(kNameScreen + "/Box/Connect");
    EXPECT_TRUE(p.active(kNameScreen + "/Box/WarningText"));
    // The refusal turns the field's selection colour to opaque red, and the client stays
    // disconnected because no attempt is made.
    EXPECT_EQ(p.get<InputField>(kNameScreen + "/Box/NameInput")->selectionColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(p.net().state(), ClientState::Disconnected);

    p.type(kNameScreen + "/Box/NameInput", "   ");
    p.click(kNameScreen + "/Box/Connect");
    EXPECT_TRUE(p.harness->logged("Connecting to Lumo"));
    EXPECT_FALSE(p.active(kNameScreen));
    EXPECT_TRUE(p.active("Canvas/ConnectScreen/LoadingScreen"));
    // The loading screen covers the whole wait: it is up right after the click and gone once the
    // lobby is reached.
    ASSERT_TRUE(w.until([&] { return p.net().inLobby(); }));
    EXPECT_FALSE(p.active("Canvas/ConnectScreen/LoadingScreen"));
    EXPECT_TRUE(p.harness->logged("Connected to Lumo"));
    // Four spaces end this text: one belongs to the message and three are the name, which arrives
    // unchanged.
    EXPECT_TRUE(p.harness->logged("My NickName is    "));
    EXPECT_EQ(p.net().sendRate, 20);
    EXPECT_EQ(p.net().serializationRate, 10);
    EXPECT_TRUE(p.net().automaticallySyncScene);
    EXPECT_EQ(p.net().gameVersion, "0.0.0");
}

TEST(Lobby, TheOfferedNameIsTheSavedOneNumbered) {
    LobbyWorld w;
    Member& p = w.add();
    const std::string offered = p.get<InputField>(kNameScreen + "/Box/NameInput")->text;
    // rfind() with position 0 can match only at the start, so this is a prefix test. The length
    // check then proves that something follows the saved name, without fixing what.
    EXPECT_EQ(offered.rfind("DroneAvicle", 0), 0u) << offered;
    EXPECT_GT(offered.size(), std::string("DroneAvicle").size());
}

TEST(Lobby, NoNetworkShowsTheNoteAndStillConnects) {
    LobbyWorld w;
    // Set before the member is added, so its lobby comes up without a network. The second member
    // is added after the change and shows no panel.
    w.hub()->setReachability(NetworkReachability::NotReachable);
    Member& p = w.add();
    EXPECT_TRUE(p.active("Canvas/ConnectScreen/InternetCheckPanel"));
    w.hub()->setReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Member& q = w.add();
    EXPECT_FALSE(q.active("Canvas/ConnectScreen/InternetCheckPanel"));
    // The note does not stand in the way of the button.
    p.click(kNameScreen + "/Box/Connect");
    EXPECT_TRUE(p.harness->logged("Connecting to Lumo"));
}

// A failed attempt must leave the player able to try again: the loading screen goes, the name
// screen returns and the same button works once the server is up.
TEST(Lobby, AServerThatIsDownBringsTheNameScreenBack) {
    LobbyWorld w;
    w.hub()->setServerUp(false);
    Member& p = w.add();
    p.click(kNameScreen + "/Box/Connect");
    ASSERT_TRUE(w.until([&] { return p.harness->logged("Discoented from Seerver for Reason ExceptionOnConnect"); }));
    EXPECT_TRUE(p.active(kNameScreen));
    EXPECT_FALSE(p.active("Canvas/ConnectScreen/LoadingScreen"));
    // The player is told why, until the next try.
    EXPECT_TRUE(p.active(kNameScreen + "/Box/ConnectFailed"));
    w.hub()->setServerUp(true);
    p.click(kNameScreen + "/Box/Connect");
    // Checked before waiting for the connection: the old failure note goes with the click itself,
    // not with the success that follows.
    EXPECT_FALSE(p.active(kNameScreen + "/Box/ConnectFailed"));
    ASSERT_TRUE(w.until([&] { return p.net().inLobby(); }));
}

// Updates are handed straight to the menu, so their content and order are exact and no real rooms
// are needed. An update carries changes only: rooms it does not mention keep their rows.
TEST(Lobby, RoomRowsAreMatchedByNameAndNeverRefreshed) {
    LobbyWorld w;
    Member& p = w.connected("Ann");
    auto* menu = p.get<RoomListingMenu>(kRooms + "/CreateOrJoinRoomCanvas/RoomList");
    const auto room = [](const char* name, int players, bool removed = false) {
        RoomInfo info;
        info.name = name;
        info.playerCount = players;
        info.removedFromList = removed;
        return info;
    };
    // Each step starts from the rows the previous one left. Moon, for example, is removed from
    // between Sky and Star and later returns behind Star, because new rows go to the end.
    const struct {
        const char* what;
        std::vector<RoomInfo> update;
        std::vector<std::string> rows;
    } steps[] = {
        {"two rooms arrive", {room("Sky", 1), room("Moon", 2)}, {"Sky", "Moon"}},
        {"a removal nobody listed changes nothing", {room("Mars", 1, true)}, {"Sky", "Moon"}},
        {"a listed room again keeps its row", {room("Sky", 3)}, {"Sky", "Moon"}},
        {"two rooms of one name make one row", {room("Star", 1), room("Star", 2)}, {"Sky", "Moon", "Star"}},
        {"a removed room loses its row", {room("Moon", 0, true)}, {"Sky", "Star"}},
        {"and may come back at the end", {room("Moon", 1)}, {"Sky", "Star", "Moon"}},
    };
    for (const auto& s : steps) {
        menu->OnRoomListUpdate(s.update);
        EXPECT_EQ(rowNames(p), s.rows) << s.what;
    }
    // A row that came again still knows the count of its first listing.
    EXPECT_EQ(menu->_listings[0]->RoomInfo().playerCount, 1);
}

// An empty list of open rooms says so, and what to do; the note goes while rooms are listed.
TEST(Lobby, AnEmptyRoomListSaysWhatToDo) {
    LobbyWorld w;
    Member& p = w.connected("Ann");
    auto* menu = p.get<RoomListingMenu>(kRooms + "/CreateOrJoinRoomCanvas/RoomList");
    const std::string notice = kRooms + "/CreateOrJoinRoomCanvas/RoomList/Empty";
    RoomInfo sky;
    sky.name = "Sky";
    sky.playerCount = 1;
    struct Step {
        const char* what;
        bool removed;
        bool shown;
    } steps[] = {{"a room is listed", false, false}, {"it goes", true, true}, {"it comes back", false, false}};
    // The notice is read after two frames here and after each update below, which gives the menu
    // time to switch it.
    p.harness->frames(2);
    EXPECT_TRUE(p.active(notice)) << "no rooms at first";
    // One room record is sent three times with only its removed flag changed, so the note is seen
    // to go, return and go again.
    for (const Step& s : steps) {
        sky.removedFromList = s.removed;
        menu->OnRoomListUpdate({sky});
        p.harness->frames(2);
        EXPECT_EQ(p.active(notice), s.shown) << s.what;
    }
}

// Follows a room from a stranger's list to membership. Ann created it, so she is its master, and
// Cat joins last by clicking the row.
TEST(Lobby, RoomsCreatedByOthersAppearAndJoinedOnesClearTheList) {
    LobbyWorld w;
    auto players = w.room({"Ann", "Bob"});
    Member& cat = w.connected("Cat");
    ASSERT_TRUE(w.until([&] { return rowNames(cat) == std::vector<std::string>{"Sky"}; }));
    cat.click(cat.at(kRoomRows)->child(0)->path());
    ASSERT_TRUE(w.until([&] { return cat.net().inRoom(); }));
    w.frames(2);
    EXPECT_TRUE(cat.active(kCurrentRoom));
    // Joining empties the room list, so a player who later returns to the lobby does not find
    // stale rows there.
    EXPECT_EQ(cat.at(kRoomRows)->childCount(), 0u);
    // Every member lists all three, in the order they came.
    for (Member* p : {players[0], players[1], &cat}) {
        auto* menu = p->get<PlayerListingMenu>(kCurrentRoom);
        std::vector<std::string> names;
        for (const auto& row : menu->_listings)
            names.push_back(row->_text->text);
        EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cat"}));
        // The master's own row always shows the tick.
        EXPECT_TRUE(tickShown(*p, "Ann"));
        // The names were compared just above, so Cat's row exists and this really shows a missing
        // tick.
        EXPECT_FALSE(tickShown(*p, "Cat"));
    }
    // The two buttons exclude each other: the master gets Start and a guest gets Ready.
    EXPECT_TRUE(players[0]->active(kCurrentRoom + "/Start"));
    EXPECT_FALSE(players[0]->active(kCurrentRoom + "/Ready"));
    EXPECT_TRUE(cat.active(kCurrentRoom + "/Ready"));
    EXPECT_FALSE(cat.active(kCurrentRoom + "/Start"));
    EXPECT_TRUE(players[0]->harness->logged("Created Room Sucessfully"));
}

// Names are what players typed: angle brackets and all, in the room list and on every member's
// player list; the longest a field takes stays on its row's one line, a short one at full size.
TEST(Lobby, NamesShowAsTypedInEveryList) {
    LobbyWorld w;
    // These names look like rich text markup, which would vanish or restyle the row if it were
    // interpreted. The run of W, a wide letter, puts the single line under the greatest strain.
    const std::vector<std::string> names = {"<Ann>", "<b>Bob", "Cat</color>WWWWWWWWW"};
    const std::string room = "<Sky>WWWWWWWWWWWWWWW";
    auto players = w.room(names, room);
    Member& dot = w.connected("<size=90>Dot");
    ASSERT_TRUE(w.until([&] { return dot.at(kRoomRows)->childCount() == 1; }));
    EXPECT_TRUE(showsAsTyped(dot.get<RoomListing>(dot.at(kRoomRows)->child(0)->path())->_text.get(), room));
    // A short name keeps the full size of 30, so fitting long names must not shrink the others.
    EXPECT_EQ(rowOf(*players[0], "<Ann>")->_text->fontSize, 30);
    for (Member* viewer : players) {
        SCOPED_TRACE(viewer->net().localPlayer()->nickName() + "'s screen");
        for (const std::string& name : names) {
            PlayerListing* row = rowOf(*viewer, name);
            ASSERT_NE(row, nullptr) << name;
            EXPECT_TRUE(showsAsTyped(row->_text.get(), name));
        }
    }
}

// Toggling twice catches a screen that only ever switches the tick on, or that misses the second
// message.
TEST(Lobby, AGuestTogglingTwiceEndsNotReadyOnEveryScreen) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob", "Cat"});
    Member& bob = *p[1];
    bob.click(kCurrentRoom + "/Ready");
    // The guest's own caption changes with the click, before the call has reached anybody else,
    // and it names the present state rather than the next one.
    EXPECT_EQ(bob.get<Text>(kCurrentRoom + "/Ready/Text")->text, "Ready");
    // Waits for the master and the other guest separately, since the master's record and the ticks
    // on other screens travel through the room.
    ASSERT_TRUE(w.until([&] { return rowOf(*p[0], "Bob")->Ready && tickShown(*p[2], "Bob"); }));
    for (Member* viewer : p)
        EXPECT_TRUE(tickShown(*viewer, "Bob"));

    bob.click(kCurrentRoom + "/Ready");
    EXPECT_EQ(bob.get<Text>(kCurrentRoom + "/Ready/Text")->text, "Not Ready");
    ASSERT_TRUE(w.until([&] { return !rowOf(*p[0], "Bob")->Ready && !tickShown(*p[2], "Bob"); }));
    // Ten more frames give a late or repeated message the chance to bring the tick back before the
    // final check.
    w.frames(10);
    EXPECT_FALSE(rowOf(*p[0], "Bob")->Ready);
    for (Member* viewer : p)
        EXPECT_FALSE(tickShown(*viewer, "Bob")) << "on " << viewer->net().localPlayer()->nickName() << "'s screen";
}

TEST(Lobby, TheMasterStartsOnlyWhenEveryGuestIsReady) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob", "Cat"});
    // Guests cannot start.
    p[1]->get<PlayerListingMenu>(kCurrentRoom)->OnClick_StartGame();
    // Nobody is ready yet, and the guest's call above goes around its missing Start button.
    // Neither attempt may close the room or change the scene within the 20 frames.
    p[0]->click(kCurrentRoom + "/Start");
    w.frames(20);
    EXPECT_TRUE(p[0]->net().currentRoom()->isOpen());
    EXPECT_EQ(p[0]->engine().activeSceneName(), "Lobby");

    p[1]->click(kCurrentRoom + "/Ready");
    // The start goes by the master's own rows, so the test waits until the call has arrived there
    // before clicking again.
    ASSERT_TRUE(w.until([&] { return rowOf(*p[0], "Bob")->Ready; }));
    p[0]->click(kCurrentRoom + "/Start");
    w.frames(20);
    EXPECT_EQ(p[0]->engine().activeSceneName(), "Lobby") << "Cat is not ready yet";

    p[2]->click(kCurrentRoom + "/Ready");
    ASSERT_TRUE(w.until([&] { return rowOf(*p[0], "Cat")->Ready; }));
    p[0]->click(kCurrentRoom + "/Start");
    // Only the master clicked, yet every member has to arrive in the race scene, so the wait
    // covers them all.
    ASSERT_TRUE(w.until([&] {
        for (Member* member : p)
            if (member->engine().activeSceneName() != "NetworkRace") return false;
        return true;
    }));
    // A started room is closed and hidden, so that no latecomer joins it or sees it in the list.
    EXPECT_FALSE(p[0]->net().currentRoom()->isOpen());
    EXPECT_FALSE(p[0]->net().currentRoom()->isVisible());
}

// The master's start button is greyed out while a guest is not ready, and lights up once every
// guest is, or once the last guest who was not ready has left.
TEST(Lobby, TheStartButtonLightsUpOnceEveryGuestIsReady) {
    LobbyWorld w;
    // Only the vector of pointers is temporary here; the member itself stays with the world and
    // remains valid for the rest of the test.
    Member& ann = *w.room({"Ann"})[0];
    const auto startLit = [&] { return ann.get<Button>(kCurrentRoom + "/Start")->isInteractable(); };
    EXPECT_TRUE(startLit()) << "alone, the master may start at once";
    Member& bob = w.connected("Bob");
    Member& cat = w.connected("Cat");
    for (Member* guest : {&bob, &cat}) {
        // Each guest must see the room in its list before it can click the row.
        ASSERT_TRUE(w.until([&] { return guest->at(kRoomRows)->childCount() > 0; }));
        guest->click(guest->at(kRoomRows)->child(0)->path());
    }
    ASSERT_TRUE(w.until([&] { return rowOf(ann, "Bob") && rowOf(ann, "Cat"); }));
    // Each step builds on the one before, and each waits for Ann's rows to change, because her
    // button depends on them. The first step does nothing: the state it checks was reached by the
    // joins above.
    const struct {
        const char* what;
        std::function<void()> act;
        std::function<bool()> settled;
        bool lit;
    } steps[] = {
        {"two guests come in", [] {}, [] { return true; }, false},
        {"one of them is ready", [&] { bob.click(kCurrentRoom + "/Ready"); },
         [&] { return rowOf(ann, "Bob")->Ready; }, false},
        {"both are", [&] { cat.click(kCurrentRoom + "/Ready"); }, [&] { return rowOf(ann, "Cat")->Ready; }, true},
        {"one is not ready again", [&] { bob.click(kCurrentRoom + "/Ready"); },
         [&] { return !rowOf(ann, "Bob")->Ready; }, false},
        {"the one not ready leaves", [&] { bob.click(kCurrentRoom + "/Leave"); },
         [&] { return rowOf(ann, "Bob") == nullptr; }, true},
    };
    for (const auto& s : steps) {
        s.act();
        ASSERT_TRUE(w.until(s.settled)) << s.what;
        EXPECT_EQ(startLit(), s.lit) << s.what;
    }
}

// The start itself checks the guests too, whatever calls it.
TEST(Lobby, StartingWithAGuestNotReadyDoesNothing) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob"});
    // Calls the handler itself, since a click would have to pass the greyed button first and would
    // not prove the check inside.
    p[0]->get<PlayerListingMenu>(kCurrentRoom)->OnClick_StartGame();
    w.frames(20);
    EXPECT_TRUE(p[0]->net().currentRoom()->isOpen());
    EXPECT_EQ(p[0]->engine().activeSceneName(), "Lobby");
}

// With no guests there is nobody to wait for, so the condition that every guest is ready holds at
// once.
TEST(Lobby, AMasterAloneStartsAtOnce) {
    LobbyWorld w;
    auto p = w.room({"Ann"});
    p[0]->click(kCurrentRoom + "/Start");
    ASSERT_TRUE(w.until([&] { return p[0]->engine().activeSceneName() == "NetworkRace"; }));
}

TEST(Lobby, TheReadyCallCountsForItsSenderNotForThePlayerItNames) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob", "Cat"});
    // Cat's call names Bob: the room stamps Cat as the sender, and only Cat's row changes.
    auto* view = p[2]->get<NetworkView>(kCurrentRoom);
    // The arguments are Bob's actor number and a ready state, sent from Cat's client. Waiting for
    // Cat's row proves that the call arrived, so Bob's unchanged row is not just a matter of
    // timing.
    view->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {p[1]->net().localActorNumber(), true});
    ASSERT_TRUE(w.until([&] { return rowOf(*p[0], "Cat")->Ready; }));
    EXPECT_FALSE(rowOf(*p[0], "Bob")->Ready);
    // A call without a ready state changes nothing.
    view->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {p[2]->net().localActorNumber()});
    // Cat is ready at this point, so treating the absent state as false would show up as a lost
    // tick once the call has had its 20 frames.
    w.frames(20);
    EXPECT_TRUE(rowOf(*p[0], "Cat")->Ready);
}

// The room does not pass to another master: when Ann goes, Bob and Cat are taken out too and their
// room screens close.
TEST(Lobby, WhenTheMasterLeavesEveryoneLeaves) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob", "Cat"});
    p[0]->click(kCurrentRoom + "/Leave");
    // The leaver's own screen closes with the click, while the others need time to hear of it.
    EXPECT_FALSE(p[0]->active(kCurrentRoom));
    ASSERT_TRUE(w.until([&] {
        for (Member* member : p)
            if (member->net().inRoom() || member->active(kCurrentRoom)) return false;
        return true;
    }));
    // Back in the lobby, with the empty list emptied of their own old room, and the rows gone.
    ASSERT_TRUE(w.until([&] { return p[1]->net().inLobby() && p[2]->net().inLobby(); }));
    // An empty listing matters for the next room, whose players would otherwise be added below the
    // old ones.
    EXPECT_TRUE(p[1]->get<PlayerListingMenu>(kCurrentRoom)->_listings.empty());
    EXPECT_TRUE(p[1]->active(kRooms + "/CreateOrJoinRoomCanvas"));
}

TEST(Lobby, AGuestWhoLeavesLosesItsRowOnTheOthersScreens) {
    LobbyWorld w;
    auto p = w.room({"Ann", "Bob", "Cat"});
    p[1]->click(kCurrentRoom + "/Leave");
    // Both remaining screens are awaited, as each removes the row for itself. Unlike the master's
    // leaving, this keeps the room alive: two rows stay and Cat is still in it.
    ASSERT_TRUE(w.until([&] { return !rowOf(*p[0], "Bob") && !rowOf(*p[2], "Bob"); }));
    EXPECT_EQ(p[0]->get<PlayerListingMenu>(kCurrentRoom)->_listings.size(), 2u);
    EXPECT_TRUE(p[2]->net().inRoom());
}
