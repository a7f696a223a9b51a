/*
 * Shows alerts and leaderboards through GameServices and checks the panels that the overlay builds
 * for them. Results are read back by path, such as "Panel/Title" and "Panel/Body", from nodes the
 * overlay hands out. The fixture fixes the boards and the date, and reportAs sets the player's
 * name, so whole screens of text can be compared. Text and active state can be read straight after
 * a call, while the tests run a frame before they click or measure.
 */
#include "platform/services/ServicesOverlay.h"

#include "platform/input/InputSystem.h"
#include "platform/services/GameServices.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Ui.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// A missing panel, node or Text component gives "(none)", so a wrong path shows as a text mismatch
// and not a crash.
std::string textAt(Node* panel, const char* path) {
    Node* n = panel ? panel->find(path) : nullptr;
    Text* t = n ? n->getComponent<Text>() : nullptr;
    return t ? t->text : std::string("(none)");
}

class ServicesOverlayTest : public ::testing::Test {
protected:
    // The registry is global, so tests that share a process add these boards again and again. The
    // full listing below names each board once, so adding a known board must not double it.
    void SetUp() override {
        LeaderboardRegistry::global().add(
            {"SprintRace", "test_board_sprint", ScoreOrder::LowerIsBetter, " sec", ""});
        LeaderboardRegistry::global().add({"HillRace", "test_board_hill", ScoreOrder::LowerIsBetter, " sec", ""});
        LeaderboardRegistry::global().add({"Parcels", "test_board_parcels", ScoreOrder::HigherIsBetter, "", "Parcels delivered"});
        GameServices::system().today = [] { return std::string("2026-05-01"); };
        h.frame();
    }
    void TearDown() override { GameServices::setPlayerNameSource({}); }
    // Replaces the name source before each report, so one test can score as several players. The
    // lambda keeps the bare pointer, so player must outlive it; the callers pass string literals.
    void reportAs(const char* player, int score, const char* board) {
        GameServices::setPlayerNameSource([player] { return std::string(player); });
        GameServices::reportScore(score, board);
    }
    // Presses and releases in separate frames at the node's centre. A failed ASSERT leaves only
    // this helper: the test is marked as failed, but its caller carries on.
    void click(Node& node) {
        glm::vec2 at(0.0f);
        ASSERT_TRUE(screenCentreOf(node, at));
        h.pointerDown(0, at);
        h.frame();
        h.pointerUp(0, at);
        h.frame();
    }
    ServicesOverlay& overlay() { return GameServices::system().overlay(); }
    Harness h;
};

} // namespace

TEST_F(ServicesOverlayTest, AnAlertIsAModalPanelClosedByOk) {
    GameServices::showNativeAlert("Alert", "You are already Sign in ");
    h.frame();
    Node* panel = overlay().alertPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(textAt(panel, "Panel/Title"), "Alert");
    EXPECT_EQ(textAt(panel, "Panel/Body"), "You are already Sign in ");
    click(*panel->find("Panel/OK"));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ServicesOverlayTest, ASecondAlertWaitsForTheFirst) {
    // Alerts queue up. The second leaves the first on screen, and closeAlert then refills the same
    // panel instead of hiding it.
    GameServices::showNativeAlert("First", "one");
    GameServices::showNativeAlert("Second", "two");
    Node* panel = overlay().alertPanel();
    EXPECT_EQ(textAt(panel, "Panel/Title"), "First");
    overlay().closeAlert();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(textAt(panel, "Panel/Title"), "Second");
    overlay().closeAlert();
    EXPECT_FALSE(panel->activeSelf());
    // Both are still listed after closing, so this is a record of the alerts shown and not the
    // waiting queue.
    EXPECT_EQ(GameServices::alerts().size(), 2u);
}

TEST_F(ServicesOverlayTest, TheAlertKeepsPressesFromWhatIsBehindIt) {
    registerUiComponents();
    Node& canvas = h.root("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<GraphicRaycaster>();
    h.root("EventSystem").addComponent<EventSystem>();
    Node& start = canvas.addChild("Start");
    // The button has to cover (20, 20), or a count of zero would prove nothing about the alert.
    setRect(start, RectData{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    start.addComponent<Image>();
    int pressed = 0;
    start.addComponent<Button>()->onClick.add([&] { ++pressed; });
    h.frame();
    GameServices::showNativeAlert("Alert", "x");
    h.frame();
    h.pointerDown(0, {20, 20});
    h.frame();
    h.pointerUp(0, {20, 20});
    h.frame();
    EXPECT_EQ(pressed, 0);
}

TEST_F(ServicesOverlayTest, TheLeaderboardScreenListsTheBestEntriesWithNamesAndDays) {
    // Without this call the leaderboard screen is not built, as NoScreenWhileNotSignedIn checks.
    GameServices::initialize();
    reportAs("Ann", 50, "SprintRace");
    reportAs("Kim", 42, "SprintRace");
    reportAs("Lou", 45, "SprintRace");
    reportAs("Kim", 3, "Parcels");
    GameServices::showLeaderboard("SprintRace");
    Node* panel = overlay().leaderboardPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(textAt(panel, "Panel/Title"), "SprintRace");
    // Lower is better on this board, so 50, 42 and 45 come out as 42, 45, 50 whatever the order of
    // reporting. The unit follows the score directly: "42 sec".
    EXPECT_EQ(textAt(panel, "Panel/Body"), "  1. 42 sec  Kim  2026-05-01\n"
                                           "  2. 45 sec  Lou  2026-05-01\n"
                                           "  3. 50 sec  Ann  2026-05-01");

    GameServices::showLeaderboards();
    EXPECT_EQ(textAt(panel, "Panel/Title"), "Leaderboards");
    EXPECT_EQ(textAt(panel, "Panel/Body"), "SprintRace\n  1. 42 sec  Kim  2026-05-01\n"
                                           "  2. 45 sec  Lou  2026-05-01\n  3. 50 sec  Ann  2026-05-01\n"
                                           "HillRace\n  no scores yet\n"
                                           "Parcels delivered\n  1. 3  Kim  2026-05-01");
    // A board is shown by its title where it has one.
    GameServices::showLeaderboard("Parcels");
    EXPECT_EQ(textAt(panel, "Panel/Title"), "Parcels delivered");
    h.frame();
    click(*panel->find("Panel/Close"));
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ServicesOverlayTest, NoScreenWhileNotSignedIn) {
    GameServices::showLeaderboards();
    EXPECT_EQ(overlay().root(), nullptr);
}

// On an upright phone the screen is far narrower than the panels are wide: they shrink with the
// canvas so every corner, and the button, stays on screen.
TEST_F(ServicesOverlayTest, PanelsFitOnAnUprightScreen) {
    // A phone held upright: 540 by 960 pixels.
    h.input().screen().width = 960;
    h.input().screen().height = 540;
    // The size set above is the landscape one. This turns it, so the checks below compare with a
    // width of 540 and a height of 960.
    Screen::setOrientation(ScreenOrientation::Portrait);
    GameServices::showNativeAlert("Alert", "You are already Sign in ");
    // Goes straight to the overlay, because GameServices::showLeaderboards shows nothing before
    // initialize.
    overlay().showLeaderboards(nullptr);
    h.frame();
    for (Node* panel : {overlay().alertPanel(), overlay().leaderboardPanel()}) {
        ASSERT_NE(panel, nullptr);
        for (const glm::vec3& c : worldCorners(*panel->find("Panel"))) {
            EXPECT_GE(c.x, 0.0f) << panel->name();
            EXPECT_LE(c.x, static_cast<float>(Screen::width())) << panel->name();
            EXPECT_GE(c.y, 0.0f) << panel->name();
            EXPECT_LE(c.y, static_cast<float>(Screen::height())) << panel->name();
        }
    }
}
