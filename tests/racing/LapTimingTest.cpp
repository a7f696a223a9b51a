/*
 * Flies a drone through race gates and checks the gate order, the lap timer, the stored best, the
 * reports to the boards and the networked race. Most tests load a scene through the fixture, move
 * the drone with flyThrough or flyLap, and read the track's counter and time, the panels, the
 * settings and the log. The best time is read when a scene starts, so a test that needs a certain
 * best stores it before loading. A few tests build a small scene in a harness of their own.
 */
#include "RaceFixture.h"

#include "multiplayer/CheckMultiplayer.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Reflection.h"
#include "platform/net/InProcessNetwork.h"
#include "platform/net/NetworkService.h"
#include "platform/render/MeshRenderer.h"
#include "racing/TimeText.h"
#include "racing/WaypointDetector.h"

using namespace engine;
using namespace avicle;
using avicle::testing::RaceFixture;

namespace {

// Reads the emission colour of the gate's frame, which tells whether the gate is the target, the
// one after it or neither.
glm::vec4 pipeColour(Node& gate) {
    return gate.find("NeonPipes")->getComponent<MeshRenderer>()->sharedMaterial()->getColor("_EmissionColor");
}

} // namespace

TEST_F(RaceFixture, OnlyTheTargetGateCountsSoGatesCountOnlyInOrder) {
    load();
    ASSERT_GE(gates(), 6);
    EXPECT_EQ(track->waypointCounter, 0);
    // Only the target's detector is active, which is why a flight through another gate goes
    // unnoticed.
    EXPECT_TRUE(detector(0).activeSelf());
    for (int i = 1; i < gates(); ++i)
        EXPECT_FALSE(detector(i).activeSelf()) << i;
    EXPECT_EQ(pipeColour(gate(0)), track->activeWaypointColor);
    EXPECT_EQ(pipeColour(gate(1)), track->nextWaypointColor);
    EXPECT_EQ(pipeColour(gate(2)), track->inactiveWaypointColor);

    flyThrough(2); // out of order: nothing happens
    EXPECT_EQ(track->waypointCounter, 0);
    EXPECT_EQ(track->lapTime, 0.0f);

    // The counter and the colours move on together: gate 0 goes dull, gate 1 becomes the target
    // and gate 2 the next one.
    flyThrough(0);
    EXPECT_EQ(track->waypointCounter, 1);
    EXPECT_EQ(pipeColour(gate(0)), track->inactiveWaypointColor);
    EXPECT_EQ(pipeColour(gate(1)), track->activeWaypointColor);
    EXPECT_EQ(pipeColour(gate(2)), track->nextWaypointColor);
    flyThrough(2); // still out of order
    EXPECT_EQ(track->waypointCounter, 1);
    flyThrough(1);
    EXPECT_EQ(track->waypointCounter, 2);
    // Each gate's own frame lights up: no two gates share their pipes' material.
    EXPECT_NE(gate(1).find("NeonPipes")->getComponent<MeshRenderer>()->sharedMaterial(),
              gate(2).find("NeonPipes")->getComponent<MeshRenderer>()->sharedMaterial());
    // Within one gate the parts do share a material, so one colour change reaches the whole frame.
    for (const char* part : {"NeonPipes/Top", "NeonPipes/Left", "NeonPipes/Right"})
        EXPECT_EQ(gate(2).find(part)->getComponent<MeshRenderer>()->sharedMaterial(),
                  gate(2).find("NeonPipes")->getComponent<MeshRenderer>()->sharedMaterial());
}

TEST_F(RaceFixture, TheTimerRunsFromTheFirstGateToTheLastAndTheWinScreenFollowsTwoSecondsLater) {
    load();
    h.seconds(1.0);
    EXPECT_EQ(track->lapTime, 0.0f); // armed: no timer before the first gate
    flyThrough(0);
    const float atFirst = track->lapTime;
    h.seconds(1.0);
    // Compared as a difference, because the timer may already have run a little when flyThrough
    // returns.
    EXPECT_NEAR(track->lapTime - atFirst, 1.0f, 0.02f);
    EXPECT_EQ(text("RaceCanvas/TimePanels/LapTimePanel/Value"), secondsText(track->lapTime));
    for (int i = 1; i < gates(); ++i)
        flyThrough(i);
    // Passing the last gate wraps the counter to 0, so 0 stands for a finished lap as well as for
    // one not begun.
    EXPECT_EQ(track->waypointCounter, 0);
    const float lap = track->lapTime;
    EXPECT_FALSE(active("Stik-Rig"));
    EXPECT_TRUE(active("Confetti"));
    EXPECT_FALSE(active("RaceCanvas/TimePanels/BestTimePanel"));
    EXPECT_FALSE(active("RaceCanvas/TimePanels/LapTimePanel"));
    // 1.9 seconds stays just short of the two-second wait, and the 0.15 that follows brings it to
    // 2.05.
    h.seconds(1.9);
    EXPECT_EQ(track->lapTime, lap); // stopped at the finish
    EXPECT_FALSE(active("WinCanvas/WinScreen"));
    h.seconds(0.15);
    EXPECT_TRUE(active("WinCanvas/WinScreen"));
    // Text 8 shows the lap and text 7 the best. This lap becomes the best, so both read the same.
    EXPECT_EQ(winText(8), secondsText(lap));
    EXPECT_EQ(winText(7), secondsText(lap));
    // Waypoint 0 is the target again.
    EXPECT_TRUE(detector(0).activeSelf());
}

TEST_F(RaceFixture, TheStoredBestIsCheckedAtStart) {
    struct Case {
        const char* name;
        bool stored;
        float value;
        const char* shown;
        float after;
        const char* logged;
        bool firstTime;
    } cases[] = {
        {"first play", false, 0, "0", 999, "BEST ON START: 999", true},
        {"zero", true, 0.0f, "00.00 sec", 999, "BEST ON START: 999", false},
        {"half a second", true, 0.5f, "00.00 sec", 999, "BEST ON START: 999", false},
        {"none yet", true, 999.0f, "00.00 sec", 999, "BEST ON START: 999", false},
        {"a best", true, 42.127f, "42.13 sec", 42.127f, "BEST ON START: 42.127", false},
    };
    // A missing best, 0, 0.5 and 999 all count as no best and end up stored as 999. Only the
    // missing one logs the first play and shows a bare 0. A real best such as 42.127 is kept as it
    // is and rounded only for display, to 42.13.
    for (const Case& c : cases) {
        // Settings and log last from one row to the next. Without clearing them, a line logged by
        // an earlier row could satisfy a later one.
        h.engine().settings().deleteAll();
        h.engine().log().clear();
        // The first row writes nothing, as a missing key must be told apart from a stored 0.
        if (c.stored) h.engine().settings().setFloat("DroneRace3D", c.value);
        load();
        EXPECT_EQ(text("RaceCanvas/TimePanels/BestTimePanel/Value"), c.shown) << c.name;
        EXPECT_EQ(h.engine().settings().getFloat("DroneRace3D"), c.after) << c.name;
        EXPECT_TRUE(h.logged(c.logged)) << c.name;
        EXPECT_EQ(h.logged("FirstTimePlayed"), c.firstTime) << c.name;
    }
}

TEST_F(RaceFixture, TheFinishStoresABetterTimeAndReportsWholeSeconds) {
    struct Case {
        const char* name;
        float storedBest;
        float lap;
        float storedAfter;
        std::int64_t reported;
        const char* winBest;
        const char* winLap;
    } cases[] = {
        {"first finish", 999.0f, 42.127f, 42.127f, 42, "42.13 sec", "42.13 sec"},
        {"beats the best", 50.0f, 42.127f, 42.127f, 42, "42.13 sec", "42.13 sec"},
        {"cut, not rounded", 50.0f, 42.9f, 42.9f, 42, "42.90 sec", "42.90 sec"},
        {"slower", 30.0f, 42.127f, 30.0f, 999, "30.00 sec", "42.13 sec"},
        {"equal", 42.127f, 42.127f, 42.127f, 999, "42.13 sec", "42.13 sec"},
    };
    // Only a lap strictly below the stored best replaces it. The score is then the lap cut to
    // whole seconds, 42.9 giving 42; a slower or equal lap reports 999 and leaves the stored best
    // alone.
    for (const Case& c : cases) {
        // Has to come before the load, since the track checks the stored best when it starts.
        h.engine().settings().setFloat("DroneRace3D", c.storedBest);
        load();
        // Without this sign-in nothing would be reported, and the check on the score line would
        // fail.
        GameServices::initialize();
        // Stops one gate short, because the last gate is flown separately with the lap time of the
        // row.
        for (int i = 0; i + 1 < gates(); ++i)
            flyThrough(i);
        // Cleared just before the finish, so the lines checked below can only come from it.
        h.engine().log().clear();
        flyThrough(gates() - 1, c.lap);
        EXPECT_EQ(h.engine().settings().getFloat("DroneRace3D"), c.storedAfter) << c.name;
        EXPECT_EQ(winText(8), c.winLap) << c.name;
        EXPECT_EQ(winText(7), c.winBest) << c.name;
        EXPECT_TRUE(h.logged("LAPTIME: " + plainNumber(c.lap))) << c.name;
        // The logged best is the one that stood before the finish, even when this lap beats it.
        EXPECT_TRUE(h.logged("BESTTIME: " + plainNumber(c.storedBest))) << c.name;
        EXPECT_TRUE(h.logged("Game services: score " + std::to_string(c.reported) + " reported to IndoorRace"))
            << c.name;
        h.engine().settings().deleteAll();
    }
}

TEST_F(RaceFixture, EachRaceSceneReportsToItsOwnBoard) {
    const struct {
        const char* scene;
        const char* board;
    } cases[] = {{"DroneRace3D", "IndoorRace"}, {"moonScene", "MoonRace"}, {"Scene day", "CityRace"}};
    GameServices::initialize();
    for (const auto& c : cases) {
        load(c.scene);
        flyLap();
        // Looks at the scene's own board right after its lap, so a report sent to another scene's
        // board would leave this count short.
        EXPECT_EQ(GameServices::entries(c.board).size(), 1u) << c.scene;
        // The best is stored under the scene's name, so each scene keeps its own.
        EXPECT_TRUE(h.engine().settings().getFloat(c.scene) < 999.0f) << c.scene;
    }
    EXPECT_EQ(TrackManager::leaderboardOf("TrainingTrack"), "");
}

TEST_F(RaceFixture, WithoutSignInNothingIsReportedButTheBestIsStored) {
    load();
    // The services are not initialized in this test, which is the one difference that keeps the
    // lap off the board.
    flyLap();
    EXPECT_TRUE(GameServices::entries("IndoorRace").empty());
    EXPECT_LT(h.engine().settings().getFloat("DroneRace3D"), 999.0f);
}

TEST_F(RaceFixture, AnotherPlayersNetworkedDroneNeverMovesTheCounter) {
    load();
    auto* mark = drone->addComponent<CheckMultiplayer>();
    // With the mark saying that the drone belongs to someone else, the flight is ignored; the same
    // flight counts once it is ours.
    mark->viewIsMine = false;
    flyThrough(0);
    EXPECT_EQ(track->waypointCounter, 0);
    mark->viewIsMine = true;
    flyThrough(0);
    EXPECT_EQ(track->waypointCounter, 1);
    // Something that is not a drone does not count either.
    drone->setTag("Untagged");
    // The mark still says the drone is ours, so the changed tag alone keeps this gate from
    // counting.
    flyThrough(1);
    EXPECT_EQ(track->waypointCounter, 1);
}

namespace {
// Stands in for the networked race's results board.
class FinalScoreUpdate : public Component {
    ENGINE_COMPONENT(FinalScoreUpdate)
public:
    // No lap time is negative, so -1 shows that no score has arrived.
    float received = -1.0f;
    // The class exists only in this test, so the track can reach the method by its name alone.
    void reflect(Reflector& r) override { r.method("LastScoreUpdate", &FinalScoreUpdate::LastScoreUpdate); }
    void LastScoreUpdate(float score) { received = score; }
};
} // namespace

TEST_F(RaceFixture, InANetworkedRaceTheMatchStartRunsTheTimerAndTheFinishGoesToTheResults) {
    load();
    Node& board = h.engine().createNode("ScoreBoard");
    auto* results = board.addComponent<FinalScoreUpdate>();
    Node& shown = h.engine().createNode("Results");
    // Starts switched off, so that the finish can be seen to switch it on.
    shown.setActive(false);
    track->scoreBoard = &shown;
    // The probe decides whether the race counts as online. It belongs to MultiplayerLink and not
    // to this track, so it stays in force until the empty one further down replaces it.
    MultiplayerLink::setConnectionProbe([] { return true; });

    flyThrough(0);
    h.seconds(0.5);
    EXPECT_EQ(track->lapTime, 0.0f); // the first gate starts nothing online
    track->startTimer();
    h.seconds(1.0);
    EXPECT_NEAR(track->lapTime, 1.0f, 0.05f);
    // Gate 0 has already counted, though it did not start the timer, so the lap goes on from gate
    // 1.
    for (int i = 1; i < gates(); ++i)
        flyThrough(i);
    // The results board gets the exact lap time, not the whole seconds that the score boards get.
    EXPECT_EQ(results->received, track->lapTime);
    EXPECT_TRUE(shown.activeSelf());

    // Offline, the match start does nothing.
    MultiplayerLink::setConnectionProbe({});
    const float lap = track->lapTime;
    // Were the timer to start here, half a second of frames would change the lap time.
    track->startTimer();
    h.seconds(0.5);
    EXPECT_EQ(track->lapTime, lap);
}

TEST_F(RaceFixture, TheNetworkingServiceTellsWhetherTheRaceIsOnline) {
    load();
    auto hub = InProcessNetwork::create();
    NetworkService& net = h.engine().module<NetworkService>();
    net.useBackend(hub->makeClient());
    // A backend alone does not make the race online; that takes a finished connection.
    EXPECT_FALSE(MultiplayerLink::connected());
    net.connectUsingSettings();
    // Connecting may take several frames. The limit of 120 makes a failed connection end in the
    // assertion below instead of an endless loop.
    for (int i = 0; i < 120 && !net.isConnected(); ++i)
        h.frame();
    ASSERT_TRUE(net.isConnected());
    // This test sets no probe, so the answer follows the network service.
    EXPECT_TRUE(MultiplayerLink::connected());
    flyThrough(0);
    h.seconds(0.5);
    EXPECT_EQ(track->lapTime, 0.0f); // online, the match start runs the timer, not the first gate
}

TEST_F(RaceFixture, OfflineTheResultsBoardIsNeverCalled) {
    load();
    auto* results = h.engine().createNode("ScoreBoard").addComponent<FinalScoreUpdate>();
    flyLap();
    // The board has the same node and method names as in the networked race, so only being offline
    // keeps it from being called.
    EXPECT_EQ(results->received, -1.0f);
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(RaceFixture, ARaceInAnotherSceneIsTimedAndStoredButNotReported) {
    // Comes before the harness that takes its address, so that it is destroyed after it.
    SceneRegistry scenes;
    engine::testing::Harness own{{.scenes = &scenes}};
    scenes.add("TrainingTrack", [](Scene& s) {
        Engine& e = s.engine();
        Node& t = s.createNode("TrackManager");
        auto* tm = t.addComponent<TrackManager>();
        tm->waypointTemplate = e.resources().loadTemplate("Racing/Waypoint");
        // Puts the gates at z 0, 20 and 40, with the drone starting 10 in front of the first.
        for (int i = 0; i < 3; ++i)
            tm->CreateWaypoint()->setPosition({0.0f, 5.0f, 20.0f * static_cast<float>(i)});
        Node& hud = s.createNode("Hud");
        tm->bestLapTime_UI = hud.addChild("Best").addChild("Text").addComponent<Text>();
        Node& d = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
        d.setPosition({0.0f, 5.0f, -10.0f});
    });
    own.setFrameTime(0.02); // one physics step a frame
    own.loadScene("TrainingTrack");
    own.frame();
    // Signed in on purpose: the empty boards at the end are then due to the scene and not to a
    // missing sign-in.
    GameServices::initialize();
    auto* tm = own.engine().findObjectOfType<TrackManager>();
    Node* d = own.engine().findWithTag("Player");
    for (int i = 0; i < 3; ++i) {
        // Lifts the drone clear of the gates for a frame, so that each move into a detector is a
        // fresh entry.
        d->setPosition({0.0f, 60.0f, 0.0f});
        own.frame();
        d->setPosition(tm->waypointArray[static_cast<std::size_t>(i)]->find("Detector")->position());
        own.frame();
    }
    // Back at 0 after three gates, so the lap was finished; the stored time below confirms it.
    EXPECT_EQ(tm->waypointCounter, 0);
    EXPECT_LT(own.engine().settings().getFloat("TrainingTrack"), 999.0f);
    for (const char* board : {"IndoorRace", "MoonRace", "CityRace"})
        EXPECT_TRUE(GameServices::entries(board).empty());
}

TEST_F(RaceFixture, ATrackWithoutGatesSwitchesItselfOff) {
    SceneRegistry scenes;
    engine::testing::Harness own{{.scenes = &scenes}};
    scenes.add("Empty", [](Scene& s) { s.createNode("TrackManager").addComponent<TrackManager>(); });
    own.loadScene("Empty");
    own.frame();
    // The component switches off its whole node, not just itself.
    EXPECT_FALSE(own.find("TrackManager")->activeSelf());
}

TEST_F(RaceFixture, ADetectorWithoutItsTrackOrSoundSaysSo) {
    SceneRegistry scenes;
    engine::testing::Harness own{{.scenes = &scenes}};
    scenes.add("Loose", [](Scene& s) { s.createNode("Gate").addChild("Detector").addComponent<WaypointDetector>(); });
    own.loadScene("Loose");
    own.frame();
    // One error for the missing track and one for the missing sound: the first does not keep the
    // second from being logged.
    EXPECT_EQ(own.errorCount(), 2);
    bool track = false, sound = false;
    for (const LogLine& l : own.logLines()) {
        // Matches only the start of a line, as more text may follow the arrow, and |= keeps a
        // match found earlier in the log.
        track |= l.text.starts_with("Did not found TrackManager by name, try checking your track manager name. ->");
        sound |= l.text.starts_with("Did not found sound gameobject. -> ");
    }
    EXPECT_TRUE(track);
    EXPECT_TRUE(sound);
}

TEST_F(RaceFixture, TheFinishTellsItsListeners) {
    load();
    int heard = 0;
    // The event is static and outlives the test, while the listener refers to a local variable.
    // Adding it with an owner lets removeOwner take it off before that variable is gone.
    TrackManager::onTrackManagerFinished.add(this, [&] { ++heard; });
    flyLap();
    TrackManager::onTrackManagerFinished.removeOwner(this);
    EXPECT_EQ(heard, 1);
}
