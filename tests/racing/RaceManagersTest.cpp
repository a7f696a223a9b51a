/*
 * Loads the drone chooser and the race scenes and checks what the managers, buttons and
 * leaderboards leave behind after presses, laps and scene changes. The Chooser tests follow one
 * SelectionManager as it browses models, takes a colour and passes through scene loads. The race
 * tests lean on RaceFixture to load a scene and fly its gates. Board results are read from the
 * shared GameServices state, so the point at which a test calls initialize decides what a score or
 * a press can do. Pointers to scene objects must be looked up again after a load.
 */
#include "RaceFixture.h"
#include "multiplayer/MasterManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/render/MeshRenderer.h"
#include "racing/DroneColorChange.h"
#include "racing/DroneRaceManager.h"
#include "racing/PlayGameServices.h"
#include "racing/SelectionManager.h"

using namespace engine;
using namespace avicle;
using avicle::testing::RaceFixture;

namespace {

class Chooser : public ::testing::Test {
protected:
    void SetUp() override {
        registerAll();
        h.loadScene("DroneSelection");
        h.frame();
        chooser = h.engine().findObjectOfType<SelectionManager>();
    }
    // Joins the names of all active models, so two left on together would read like "RacerHeavy"
    // and fail the comparison. Null entries are skipped.
    std::string shown() {
        std::string out;
        for (const Ref<Node>& m : chooser->selectDroneList)
            if (m && m->activeSelf()) out += m->name();
        return out;
    }
    engine::testing::Harness h;
    SelectionManager* chooser = nullptr;
};

// Stands in for the lesson carrier of the menu.
class Messenger : public Component {
    ENGINE_COMPONENT(Messenger)
};

} // namespace

TEST_F(Chooser, BrowsingWrapsAroundBothWays) {
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->selectDroneList.size(), 3u);
    EXPECT_EQ(shown(), "Racer");
    // listLength holds the last index, not the count: 2 for three models. With index 0 shown, the
    // previous index therefore wraps to 2.
    EXPECT_EQ(chooser->listLength, 2);
    EXPECT_EQ(chooser->prevIndex, 2);
    EXPECT_EQ(chooser->nextIndex, 1);
    // Each row starts from the state the row before left, so the order matters. The first press
    // goes left from 0, which wraps to 2 with neighbours 1 and 0.
    const struct {
        const char* press;
        const char* shows;
        int active, prev, next;
    } steps[] = {
        {"LeftButton", "Heavy", 2, 1, 0},  {"RightButton", "Racer", 0, 2, 1}, {"RightButton", "Scout", 1, 0, 2},
        {"RightButton", "Heavy", 2, 1, 0}, {"RightButton", "Racer", 0, 2, 1}, {"LeftButton", "Heavy", 2, 1, 0},
        {"LeftButton", "Scout", 1, 0, 2},  {"LeftButton", "Racer", 0, 2, 1},  {"LeftButton", "Heavy", 2, 1, 0},
    };
    // The label is looked up once, so the presses have to rewrite this same Text.
    const Text& name = *h.find("SelectionCanvas/ModelName")->getComponent<Text>();
    EXPECT_EQ(name.text, "Racer");
    for (const auto& s : steps) {
        ASSERT_TRUE(invokeMethod(*chooser, s.press));
        EXPECT_EQ(shown(), s.shows) << s.press;
        EXPECT_EQ(name.text, s.shows) << s.press;
        EXPECT_EQ(chooser->activeIndex, s.active) << s.press;
        EXPECT_EQ(chooser->prevIndex, s.prev) << s.press;
        EXPECT_EQ(chooser->nextIndex, s.next) << s.press;
    }
}

TEST_F(Chooser, TheColourGoesOnTheShownModelAndTheChoiceSurvivesTheSceneChange) {
    EXPECT_EQ(chooser->materialColor.get(), nullptr);
    chooser->ChnageColor("Materials/DroneGreen");
    // The argument is a resource path, while the check reads the loaded material's own name, which
    // ends in "Body".
    EXPECT_EQ(chooser->materialColor->name(), "DroneGreenBody");
    // Moves from index 0 to 1, so the index found after the load cannot be a new chooser's
    // starting value.
    chooser->RightButton();
    h.engine().loadScene("DroneRace3D");
    h.frame();
    auto* kept = h.engine().findObjectOfType<SelectionManager>();
    // Comparing pointers proves that the same object lived through the load, not a new one with
    // equal values.
    ASSERT_EQ(kept, chooser);
    EXPECT_EQ(kept->activeIndex, 1);
    EXPECT_EQ(kept->materialColor->name(), "DroneGreenBody");
}

// Back in the chooser from the lobby or the menu, the drone and colour chosen before are on show
// and still the choice; the chooser of the first visit hands them over and goes. Browsing then
// shows every model in that colour, as the race will paint it.
TEST_F(Chooser, ComingBackShowsTheChoiceMadeInItsColourAndKeepsOneChooser) {
    // Captures chooser by reference, so it follows the reassignment below. It reads just the first
    // listed part, and the list must not be empty.
    auto bodyOf = [&](int index) {
        const Node& model = *chooser->selectDroneList[static_cast<std::size_t>(index)];
        const Node& part = *model.getComponent<DroneColorChange>()->PartsLlist.front();
        return part.getComponent<MeshRenderer>()->sharedMaterial()->name();
    };
    chooser->LeftButton();
    chooser->ChnageColor("Materials/DroneBlue");
    for (const char* scene : {"Main", "DroneSelection"}) {
        h.engine().loadScene(scene);
        h.frames(2);
    }
    const auto choosers = h.engine().findObjectsOfType<SelectionManager>(true);
    ASSERT_EQ(choosers.size(), 1u);
    // The pointer from SetUp belongs to the chooser that has gone, so it must be replaced before
    // bodyOf or a button uses it.
    chooser = choosers.front();
    EXPECT_EQ(shown(), "Heavy");
    EXPECT_EQ(h.find("SelectionCanvas/ModelName")->getComponent<Text>()->text, "Heavy");
    EXPECT_EQ(chooser->activeIndex, 2);
    EXPECT_EQ(chooser->prevIndex, 1);
    EXPECT_EQ(chooser->nextIndex, 0);
    ASSERT_NE(chooser->materialColor.get(), nullptr);
    EXPECT_EQ(chooser->materialColor->name(), "DroneBlueBody");
    EXPECT_EQ(bodyOf(2), "DroneBlueBody");

    chooser->RightButton();
    EXPECT_EQ(shown(), "Racer");
    EXPECT_EQ(bodyOf(0), "DroneBlueBody");
    // Green is picked while Racer is shown. Heavy was painted blue earlier, so going back to it
    // must repaint it.
    chooser->ChnageColor("Materials/DroneGreen");
    chooser->LeftButton();
    EXPECT_EQ(shown(), "Heavy");
    EXPECT_EQ(bodyOf(2), "DroneGreenBody");
    EXPECT_EQ(h.errorCount(), 0);
}

TEST(DroneColours, EveryListedPartTakesTheMaterialInOrder) {
    registerAll();
    engine::testing::Harness h;
    Node& model = h.root("Model");
    auto* colours = model.addComponent<DroneColorChange>();
    std::vector<MeshRenderer*> parts;
    for (int i = 0; i < 3; ++i) {
        parts.push_back(model.addChild("Part" + std::to_string(i)).addComponent<MeshRenderer>());
        parts.back()->setSharedMaterial(Material::create("Grey"));
    }
    // The middle part is left off the list and must stay grey, which shows that the list decides
    // what is painted, not the hierarchy.
    colours->PartsLlist = {&parts[0]->node(), &parts[2]->node()};
    colours->ChangeColorTo("Materials/DroneBlue");
    EXPECT_EQ(parts[0]->sharedMaterial()->name(), "DroneBlueBody");
    EXPECT_EQ(parts[1]->sharedMaterial()->name(), "Grey");
    EXPECT_EQ(parts[2]->sharedMaterial()->name(), "DroneBlueBody");
}

TEST_F(RaceFixture, TheLeaderboardButtonsCrossOver) {
    load();
    // One sign-in is enough for the whole test: the boards still open after the scene loads in the
    // second loop.
    GameServices::initialize();
    auto* manager = h.engine().findObjectOfType<DroneRaceManager>();
    const struct {
        const char* operation;
        const char* board;
    } cases[] = {{"ShowIndoorLeaderBoard", "MoonRace"}, {"ShowMoonLeaderBoard", "IndoorRace"},
                 {"ShowCityLeaderBoard", "CityRace"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(invokeMethod(*manager, c.operation));
        EXPECT_EQ(GameServices::system().leaderboardScreens.back(), c.board) << c.operation;
    }
    // Each race scene's board button opens that scene's own board.
    for (const auto& [scene, board] : {std::pair{"DroneRace3D", "IndoorRace"}, std::pair{"moonScene", "MoonRace"},
                                       std::pair{"Scene day", "CityRace"}}) {
        load(scene);
        h.find("RaceCanvas/RaceButtons/Leaderboard")->getComponent<Button>()->press();
        EXPECT_EQ(GameServices::system().leaderboardScreens.back(), board) << scene;
    }
}

// Before the player signs in, the scores cannot open: the race's board buttons are greyed out
// and pressing them opens nothing; once signed in they open the track's board.
TEST_F(RaceFixture, TheBoardButtonsWaitForTheSignIn) {
    load();
    // Shown by hand, without a finished lap, so that both board buttons can be tried in the same
    // scene.
    track->winScreen->setActive(true);
    h.frame();
    const char* const buttons[] = {"RaceCanvas/RaceButtons/Leaderboard", "WinCanvas/WinScreen/Leaderboard"};
    for (const char* path : buttons) {
        auto* b = h.find(path)->getComponent<Button>();
        EXPECT_FALSE(b->isInteractable()) << path;
        b->press();
    }
    EXPECT_TRUE(GameServices::system().leaderboardScreens.empty());
    GameServices::initialize();
    h.frame();
    for (const char* path : buttons) {
        auto* b = h.find(path)->getComponent<Button>();
        EXPECT_TRUE(b->isInteractable()) << path;
        // Both buttons open the same board, so the last entry alone could be left over from the
        // first button. The count must grow by one for each press.
        const std::size_t before = GameServices::system().leaderboardScreens.size();
        b->press();
        ASSERT_EQ(GameServices::system().leaderboardScreens.size(), before + 1) << path;
        EXPECT_EQ(GameServices::system().leaderboardScreens.back(), "IndoorRace") << path;
    }
}

// A finished lap goes on the board under the nickname chosen in the menu, shown as it was typed.
TEST_F(RaceFixture, TheBoardListsTheNicknameAsTyped) {
    h.loadScene("Main");
    h.frame();
    ASSERT_NE(MasterManager::GameSettings(), nullptr);
    MasterManager::GameSettings()->NickName("<Ann>");
    // Comes before the lap because a score reported before the sign-in is dropped.
    GameServices::initialize();
    load();
    flyLap();
    const std::vector<LeaderboardEntry> entries = GameServices::entries("IndoorRace");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].player, "<Ann>");
    h.find("RaceCanvas/RaceButtons/Leaderboard")->getComponent<Button>()->press();
    h.frame();
    auto* body = h.find("GameServicesOverlay/Leaderboards/Panel/Body")->getComponent<Text>();
    EXPECT_NE(body->text.get().find("<Ann>"), std::string::npos) << body->text.get();
    // The raw text contains "<Ann>" whether or not tags are parsed. Only with parsing off is the
    // name sure to be drawn with its brackets.
    EXPECT_FALSE(body->parsesRichText());
}

TEST_F(RaceFixture, TheColourButtonsRecolourTheDroneBeingFlown) {
    // Loads the scene directly because the fixture's load() would call Select at once, before
    // PressedRight could move to another drone.
    h.loadScene("DroneRace3D");
    h.frame();
    chase = h.engine().findObjectOfType<CameraScript>();
    auto* manager = h.engine().findObjectOfType<DroneRaceManager>();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(manager->sceneN, "DroneRace3D");
    chase->PressedRight();
    chase->Select();
    Node* flown = chase->ourDrone;
    // The drone being flown is a different node from the one on display, and the colour has to
    // reach the flown one.
    ASSERT_NE(flown, chase->activeDrone.get());
    // A stand-in body part, since the list follows the drone's own body material.
    auto* part = flown->addChild("Shell").addComponent<MeshRenderer>();
    flown->getComponent<DroneColorChange>()->PartsLlist = {&part->node()};
    manager->ChangeDroneColor("Materials/DroneYellow");
    EXPECT_EQ(part->sharedMaterial()->name(), "DroneYellowBody");
}

TEST_F(RaceFixture, RestartReloadsAndLeavingEndsTheLessonCarrier) {
    registerAll();
    ComponentRegistry::global().add<Messenger>();
    load();
    auto* manager = h.engine().findObjectOfType<DroneRaceManager>();
    // Passes a gate first, so that a counter of 0 after the restart points to a fresh track.
    flyThrough(0);
    manager->SceneOpen();
    h.frame();
    EXPECT_EQ(h.engine().findObjectOfType<TrackManager>()->waypointCounter, 0);

    Node& carrier = h.engine().createNode("Messenger");
    carrier.addComponent<Messenger>();
    // A kept node outlives a plain scene load, so its absence afterwards shows that SceneOpen1
    // itself removed it.
    h.engine().keepOnLoad(carrier);
    // The restart replaced the scene's objects, so the manager is looked up again.
    manager = h.engine().findObjectOfType<DroneRaceManager>();
    manager->SceneOpen1("moonScene");
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "moonScene");
    EXPECT_EQ(h.find("Messenger"), nullptr);
    // Without a carrier it just loads the scene.
    h.engine().findObjectOfType<DroneRaceManager>()->SceneOpen1("Scene day");
    h.frame();
    EXPECT_EQ(h.engine().activeSceneName(), "Scene day");
}

TEST(PlayGameServicesTest, ReportsOnlyWhenSignedInAndTheBoardScreenSignsIn) {
    registerAll();
    engine::testing::Harness h;
    auto* services = h.root("Services").addComponent<PlayGameServices>();
    // This score is dropped, not held back for later: after the sign-in the moon board contains
    // just the one score added in the loop.
    services->AddMoonScore(50);
    EXPECT_TRUE(GameServices::entries("MoonRace").empty());
    // The first call signs in and opens no screen. The same call at the end, now signed in, opens
    // one.
    services->ShowLeaderBoard();
    EXPECT_TRUE(GameServices::isInitialized());
    EXPECT_TRUE(GameServices::system().leaderboardScreens.empty());
    const struct {
        void (PlayGameServices::*add)(std::int64_t);
        const char* board;
    } cases[] = {{&PlayGameServices::AddMoonScore, "MoonRace"},
                 {&PlayGameServices::AddCityScore, "CityRace"},
                 {&PlayGameServices::AddindoorScore, "IndoorRace"},
                 {&PlayGameServices::AddDeliverScore, "ResidentialDelivery"}};
    // Five billion does not fit in 32 bits and would come back as 705032704 if a step on the way
    // narrowed it.
    for (const auto& c : cases) {
        (services->*c.add)(5000000000LL);
        EXPECT_EQ(GameServices::scores(c.board), std::vector<std::int64_t>{5000000000LL}) << c.board;
    }
    services->ShowLeaderBoard();
    EXPECT_EQ(GameServices::system().leaderboardScreens, std::vector<std::string>{""});
}
