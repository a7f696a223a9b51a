// The online race on the in-process backend: the spawn, the master's countdown, the start and
// the results board.
#include "LobbyWorld.h"

#include "flight/DroneMovement.h"
#include "multiplayer/CheckMultiplayer.h"
#include "multiplayer/FinalScoreUpdate.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerPosition.h"
#include "multiplayer/RaiseEvent.h"
#include "multiplayer/SimpleObjectMover.h"
#include "platform/ui/Text.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"
#include "racing/RaceAutopilot.h"
#include "racing/SelectionManager.h"
#include "scenes/DroneTemplate.h"
#include "racing/TrackManager.h"

using namespace avicle;
using namespace avicle::testing;
using namespace engine;

namespace {

class NetworkRace : public ::testing::Test {
protected:
    // `n` members in a room, all in the race scene on its first frame.
    std::vector<Member*> race(int n) { return race({"Ann", "Bob", "Cat", "Dot"}, n); }
    std::vector<Member*> race(const std::vector<std::string>& all, int n) {
        auto p = w.room(std::vector<std::string>(all.begin(), all.begin() + n));
        for (std::size_t i = 1; i < p.size(); ++i)
            p[i]->click(kCurrentRoom + "/Ready");
        EXPECT_TRUE(w.until([&] {
            for (std::size_t i = 1; i < p.size(); ++i)
                if (!rowOf(*p[0], all[i])->Ready) return false;
            return true;
        }));
        p[0]->click(kCurrentRoom + "/Start");
        EXPECT_TRUE(w.until([&] {
            for (Member* m : p)
                if (m->engine().activeSceneName() != "NetworkRace" || !spawner(*m)) return false;
            return true;
        }));
        return p;
    }
    static NetworkInstantiate* spawner(Member& m) { return m.get<NetworkInstantiate>("NetworkInstantiate"); }
    // The count shown, or empty while the start screen still waits for the first one (" …").
    static std::string countdown(Member& m) {
        const std::string text = m.get<Text>("Countdown")->text;
        return text == " \xE2\x80\xA6" ? std::string() : text;
    }
    static bool trackOn(Member& m) { return m.active("TrackManager"); }
    // The board's rows as "PLACE NAME TIME".
    static std::vector<std::string> board(Member& m) {
        std::vector<std::string> rows;
        Node* content = m.get<FinalScoreUpdate>("FinalScoreUpdate")->content;
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            auto* row = content->child(i)->getComponent<PlayerPosition>();
            rows.push_back(row->positionText->text + " " + row->nameText->text + " " + row->timeText->text);
        }
        return rows;
    }
    static void finish(Member& m, float time) {
        m.engine().makeCurrent();
        m.get<FinalScoreUpdate>("FinalScoreUpdate")->LastScoreUpdate(time);
    }

    LobbyWorld w;
};

} // namespace

TEST_F(NetworkRace, EveryMemberSpawnsItsOwnDroneAndSeesTheOthers) {
    auto p = race(3);
    ASSERT_TRUE(w.until([&] {
        for (Member* m : p)
            if (m->engine().findAllWithTag("Player").size() != 3) return false;
        return true;
    }));
    for (Member* m : p) {
        Node* mine = spawner(*m)->InstantiatedObj;
        ASSERT_NE(mine, nullptr);
        for (Node* drone : m->engine().findAllWithTag("Player")) {
            auto* marker = drone->getComponent<CheckMultiplayer>();
            ASSERT_NE(marker, nullptr);
            // Only one's own drone is one's own, and only it is flown here.
            EXPECT_EQ(marker->viewIsMine, drone == mine);
            EXPECT_EQ(drone->getComponent<DroneMovement>()->viewIsMine, drone == mine);
        }
        // Within 3 metres of the spawner, across the x-y plane.
        const glm::vec3 offset = mine->position() - spawner(*m)->node().position();
        EXPECT_LE(glm::length(glm::vec2(offset.x, offset.y)), 3.0f + 0.5f);
    }
}

TEST_F(NetworkRace, TheMastersCountdownRunsNineToZeroAndTheRaceStartsOnZero) {
    auto p = race(2);
    Member& master = *p[0];
    Member& guest = *p[1];
    std::vector<std::string> shown, seen;
    bool startedBeforeZero = false, guestStartedBeforeZero = false;
    ASSERT_TRUE(w.until(
        [&] {
            const std::string now = countdown(master);
            if (!now.empty() && (shown.empty() || shown.back() != now)) shown.push_back(now);
            const std::string there = countdown(guest);
            if (!there.empty() && (seen.empty() || seen.back() != there)) seen.push_back(there);
            if (trackOn(master) && now != " 0") startedBeforeZero = true;
            if (trackOn(guest) && !seen.empty() && seen.back() != " 0") guestStartedBeforeZero = true;
            return trackOn(master) && trackOn(guest) && now == " 0" && there == " 0";
        },
        60 * 12));
    EXPECT_EQ(shown, (std::vector<std::string>{" 9", " 8", " 7", " 6", " 5", " 4", " 3", " 2", " 1", " 0"}));
    EXPECT_FALSE(startedBeforeZero);
    EXPECT_FALSE(guestStartedBeforeZero);
    // The guest saw the counts as they came (sent unreliably, none is lost here).
    EXPECT_EQ(seen, shown);
    // Started: the timer runs, the controls are out, the panels of the wait are gone.
    for (Member* m : p) {
        EXPECT_TRUE(m->active("Stik-Rig"));
        EXPECT_FALSE(m->active("StartScreen"));
        EXPECT_FALSE(m->active("TopBar"));
        EXPECT_FALSE(m->active("ColourButtons"));
    }
    w.frames(60);
    EXPECT_GT(master.get<TrackManager>("TrackManager")->lapTime, 0.5f);
    EXPECT_GT(guest.get<TrackManager>("TrackManager")->lapTime, 0.5f);
    // The guest heard the master's start; the master raised it and hears only others.
    EXPECT_TRUE(guest.harness->logged("Event 1"));
    EXPECT_FALSE(master.harness->logged("Event 1"));
}

TEST_F(NetworkRace, AStartFromAMemberWhoIsNotTheMasterIsIgnored) {
    auto p = race(2);
    p[1]->engine().makeCurrent();
    Network::raiseEvent(RaiseEvent::START_EVENT, NetArray{"Start"}, {ReceiverGroup::Others});
    Network::raiseEvent(RaiseEvent::Timer_EVENT, NetArray{"", 3.0f}, {ReceiverGroup::Others});
    w.frames(30);
    EXPECT_FALSE(trackOn(*p[0]));
    EXPECT_NE(countdown(*p[0]), " 3");
}

// Nobody will count down for a player who is in no room: the start screen says so and LEAVE is
// the way back, whether the player never had a room or lost the connection while waiting.
TEST_F(NetworkRace, WithoutARoomTheStartScreenSaysSoAndLeaveGoesBack) {
    Member& alone = w.add("NetworkRace");
    w.frames(60 * 3);
    EXPECT_TRUE(alone.active("StartScreen"));
    EXPECT_TRUE(alone.active("NoRoom"));
    EXPECT_FALSE(alone.active("LeaveRace")); // the top bar's LEAVE is the one before the start
    EXPECT_EQ(countdown(alone), "");
    alone.click("Leave");
    w.frames(5);
    EXPECT_EQ(alone.engine().activeSceneName(), "Lobby");

    auto p = race(2);
    EXPECT_FALSE(p[1]->active("NoRoom"));
    p[1]->engine().makeCurrent();
    Network::disconnect();
    w.frames(5);
    EXPECT_TRUE(p[1]->active("NoRoom"));
    EXPECT_FALSE(trackOn(*p[1]));
}

TEST_F(NetworkRace, AMasterWhoLeavesBeforeTheStartHandsTheCountdownOn) {
    auto p = race(3);
    Member& master = *p[0];
    w.frames(60); // the count has begun
    ASSERT_FALSE(countdown(master).empty());
    master.click("Leave");
    ASSERT_TRUE(w.until([&] { return trackOn(*p[1]) && trackOn(*p[2]); }, 60 * 12));
    EXPECT_EQ(countdown(*p[1]), " 0");
    EXPECT_FALSE(p[1]->active("NoRoom"));
    // The new master counted once: started, it does not count again.
    w.frames(60 * 3);
    EXPECT_EQ(countdown(*p[1]), " 0");
    EXPECT_EQ(p[1]->get<RaiseEvent>("RaiseEvent")->timerCount, 0);
}

TEST_F(NetworkRace, AMasterWhoLeavesAfterTheStartLeavesTheRaceRunning) {
    auto p = race(2);
    ASSERT_TRUE(w.until([&] { return trackOn(*p[0]) && trackOn(*p[1]); }, 60 * 12));
    w.frames(60);
    // The top bar is gone once racing; the small LEAVE on the controls takes the master out.
    EXPECT_FALSE(p[0]->active("TopBar"));
    p[0]->click("LeaveRace");
    w.frames(60 * 3);
    EXPECT_EQ(p[0]->engine().activeSceneName(), "Lobby");
    ASSERT_TRUE(p[1]->net().isMasterClient());
    // The guest, master now, counts nothing down again and its lap timer was not restarted.
    EXPECT_EQ(countdown(*p[1]), " 0");
    EXPECT_GT(p[1]->get<TrackManager>("TrackManager")->lapTime, 3.5f);
    EXPECT_FALSE(p[1]->active("NoRoom"));
}

TEST_F(NetworkRace, PlacesFollowTheOrderTheTimesArriveIn) {
    auto p = race(3);
    // Cat finishes first with a slow time, Ann later with a faster one; Bob twice.
    finish(*p[2], 50.0f);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 1 && board(*p[1]).size() == 1; }));
    finish(*p[0], 40.0f);
    ASSERT_TRUE(w.until([&] { return board(*p[1]).size() == 2 && board(*p[2]).size() == 2; }));
    finish(*p[1], 45.5f);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 3; }));
    finish(*p[1], 44.25f);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 4; }));
    finish(*p[2], 43.0f);
    ASSERT_TRUE(w.until([&] {
        for (Member* m : p)
            if (board(*m).size() != 5) return false;
        return true;
    }));
    const std::vector<std::string> expected = {"1st Cat 50.00", "2nd Ann 40.00", "3rd Bob 45.50", "4th Bob 44.25",
                                               "4th Cat 43.00"};
    // Every board, the master's own time included once its change came back.
    for (Member* m : p)
        EXPECT_EQ(board(*m), expected) << m->net().localPlayer()->nickName();
}

// The results board names every member as they typed their name, brackets and all, a long name
// on its row's one line.
TEST_F(NetworkRace, TheBoardShowsNamesAsTyped) {
    const std::vector<std::string> names = {"<Ann>", "<b>BobWWWWWWWWWWWWWW"};
    auto p = race(names, 2);
    finish(*p[1], 41.5f);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 1 && board(*p[1]).size() == 1; }));
    finish(*p[0], 42.0f);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 2 && board(*p[1]).size() == 2; }));
    for (Member* m : p) {
        EXPECT_EQ(board(*m), (std::vector<std::string>{"1st <b>BobWWWWWWWWWWWWWW 41.50", "2nd <Ann> 42.00"}));
        Node* content = m->get<FinalScoreUpdate>("FinalScoreUpdate")->content;
        for (std::size_t i = 0; i < content->childCount(); ++i)
            EXPECT_TRUE(showsAsTyped(content->child(i)->getComponent<PlayerPosition>()->nameText.get(),
                                     names[1 - i]));
    }
}

TEST_F(NetworkRace, TwoMembersFlyTheTrackWithTheAutopilotAndBothBoardsListBoth) {
    auto p = race(2);
    ASSERT_TRUE(w.until([&] { return trackOn(*p[0]) && trackOn(*p[1]); }, 60 * 12));
    for (Member* m : p)
        spawner(*m)->InstantiatedObj->getComponent<RaceAutopilot>()->setEnabled(true);
    ASSERT_TRUE(w.until([&] { return board(*p[0]).size() == 2 && board(*p[1]).size() == 2; }, 60 * 120));
    EXPECT_EQ(board(*p[0]), board(*p[1]));
    for (Member* m : p) {
        EXPECT_TRUE(m->active("ScoreBoard"));
        EXPECT_EQ(m->get<TrackManager>("TrackManager")->waypointCounter, 0);
    }
}

namespace {

std::string bodyMaterial(Node& drone) {
    MeshRenderer* body = droneBodyRenderer(drone);
    return body && body->sharedMaterial() ? body->sharedMaterial()->name() : std::string();
}

// Alone in a room of one's own, off to the race.
void raceAlone(LobbyWorld& w, Member& m) {
    m.type(kNameScreen + "/Box/NameInput", "Solo");
    m.click(kNameScreen + "/Box/Connect");
    ASSERT_TRUE(w.until([&] { return m.net().inLobby(); }));
    m.click(kCreate + "/Create");
    ASSERT_TRUE(w.until([&] { return m.net().inRoom() && m.active(kCurrentRoom); }));
    m.click(kCurrentRoom + "/Start");
    ASSERT_TRUE(w.until([&] { return m.engine().activeSceneName() == "NetworkRace" && m.at("NetworkInstantiate"); }));
}

} // namespace

TEST(NetworkRaceChooser, TheChosenDroneAndColourFlyTheRaceAndTheChooserGoes) {
    LobbyWorld w;
    Member& m = w.add("DroneSelection");
    m.click("SelectionCanvas/Right");
    m.click("SelectionCanvas/Colours/Colour1");
    m.click("SelectionCanvas/Race");
    ASSERT_TRUE(w.until([&] { return m.engine().activeSceneName() == "Lobby"; }));
    raceAlone(w, m);
    Node* drone = m.get<NetworkInstantiate>("NetworkInstantiate")->InstantiatedObj;
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->name(), "Scout(Clone)");
    EXPECT_EQ(bodyMaterial(*drone), "DroneBlueBody");
    w.frames(2);
    EXPECT_TRUE(m.engine().findObjectsOfType<SelectionManager>(true).empty());
}

TEST(NetworkRaceChooser, WithoutTheChooserTheDefaultDroneFliesInItsOwnColour) {
    LobbyWorld w;
    Member& m = w.add();
    raceAlone(w, m);
    Node* drone = m.get<NetworkInstantiate>("NetworkInstantiate")->InstantiatedObj;
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->name(), "Racer(Clone)");
    EXPECT_EQ(bodyMaterial(*drone), "DroneBody");
}

// A pose from another member lands in one jump, metres long when that member lags: the drone it
// lands beside is nudged out of the way, not rammed with the speed of the jump.
TEST(RemoteDrone, APoseFromTheNetworkJumpsThereWithoutRammingWhatItLandsBeside) {
    engine::testing::Harness h{engine::testing::HarnessOptions{0.02}};
    Node& remote = h.root("Remote");
    remote.addComponent<BoxCollider>();
    remote.addComponent<Rigidbody>()->useGravity = false;
    auto* mover = remote.addComponent<SimpleObjectMover>();
    Node& mine = h.root("Mine");
    mine.setPosition({1.95f, 0, 0});
    mine.addComponent<SphereCollider>()->setRadius(0.5f);
    auto* body = mine.addComponent<Rigidbody>();
    body->useGravity = false;
    h.frames(2);

    NetworkStream sent(true);
    sent.sendNext(glm::vec3(1.0f, 0, 0));
    sent.sendNext(glm::quat(1, 0, 0, 0));
    NetworkStream received(false, sent.values());
    mover->OnSerializeView(received, NetMessageInfo{});
    h.frames(3);
    EXPECT_TRUE(remote.getComponent<Rigidbody>()->isKinematic) << "the other member flies it";
    EXPECT_NEAR(remote.position().x, 1.0f, 1e-6f);
    EXPECT_LT(glm::length(body->velocity()), 5.0f);
}
