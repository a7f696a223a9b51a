#include "platform/services/GameServices.h"

#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

struct Reply {
    int calls = 0;
    bool ok = false;
    std::function<void(bool)> fn() {
        return [this](bool b) {
            ++calls;
            ok = b;
        };
    }
};

} // namespace

TEST(GameServices, InitialisationSignsInByDefault) {
    Harness h;
    EXPECT_FALSE(GameServices::isInitialized());
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_TRUE(GameServices::isInitialized());
    EXPECT_TRUE(Social::localUserAuthenticated());
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
}

TEST(GameServices, ASettingCanRefuseTheSignIn) {
    Harness h;
    h.engine().settings().setInt("GameServices.SignIn", 0);
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_FALSE(GameServices::isInitialized());
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(h.logged("Game services: sign-in failed"));
}

TEST(GameServices, InitialisingTwiceDoesNotStartAgain) {
    Harness h;
    GameServices::initialize();
    h.engine().log().clear();
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(h.logged("Game services: signed in"));
}

TEST(GameServices, AScoreReportWhileNotInitialisedDoesNothing) {
    Harness h;
    Reply r;
    GameServices::reportScore(42, "MoonRace", r.fn());
    EXPECT_TRUE(GameServices::scores("MoonRace").empty());
    EXPECT_FALSE(h.engine().settings().hasKey(leaderboardKey(*findLeaderboard("MoonRace"))));
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
}

TEST(GameServices, EachBoardRanksItsOwnWay) {
    struct Case {
        const char* board;
        std::vector<std::int64_t> reported;
        std::vector<std::int64_t> ranked;
    } cases[] = {
        {"MoonRace", {50, 42, 999, 45}, {42, 45, 50, 999}},
        {"CityRace", {30, 31}, {30, 31}},
        {"IndoorRace", {7, 3, 5}, {3, 5, 7}},
        {"ResidentialDelivery", {1, 3, 2}, {3, 2, 1}},
    };
    Harness h;
    GameServices::initialize();
    for (const Case& c : cases) {
        for (std::int64_t s : c.reported) {
            Reply r;
            GameServices::reportScore(s, c.board, r.fn());
            EXPECT_TRUE(r.ok) << c.board;
        }
        EXPECT_EQ(GameServices::scores(c.board), c.ranked) << c.board;
    }
}

TEST(GameServices, IdentifiersWorkAsWellAsNames) {
    Harness h;
    GameServices::initialize();
    Social::reportScore(5000000000LL, LeaderboardIds::ResidentialDelivery);
    EXPECT_EQ(GameServices::scores("ResidentialDelivery"), std::vector<std::int64_t>{5000000000LL});
    for (const LeaderboardInfo& b : leaderboardTable())
        EXPECT_EQ(findLeaderboard(b.id), findLeaderboard(b.name));
}

TEST(GameServices, AMalformedLeaderboardNameIsReportedAndIgnored) {
    Harness h;
    GameServices::initialize();
    for (const char* name : {"", "moonrace", "Moon Race", "MoonRace ", "Race\n", "ResidentialDeliveries"}) {
        Reply r;
        GameServices::reportScore(1, name, r.fn());
        EXPECT_FALSE(r.ok) << name;
    }
    EXPECT_EQ(h.errorCount(), 6);
    EXPECT_TRUE(h.logged("Game services: no leaderboard named \"Race?\""));
    for (const LeaderboardInfo& b : leaderboardTable())
        EXPECT_TRUE(GameServices::scores(b.name).empty());
}

TEST(GameServices, OnlyTheBestEntriesAreKept) {
    Harness h;
    GameServices::initialize();
    for (int i = 20; i > 0; --i)
        GameServices::reportScore(i, "CityRace");
    const auto scores = GameServices::scores("CityRace");
    ASSERT_EQ(scores.size(), kLeaderboardEntries);
    EXPECT_EQ(scores.front(), 1);
    EXPECT_EQ(scores.back(), 10);
}

TEST(GameServices, ADamagedStoredEntryIsDropped) {
    Harness h;
    const LeaderboardInfo& board = *findLeaderboard("IndoorRace");
    h.engine().settings().setString(leaderboardKey(board), "12,x7,30,");
    EXPECT_EQ(storedScores(h.engine().settings(), board), (std::vector<std::int64_t>{12, 30}));
}

TEST(GameServices, AlertsAreRecordedAndShown) {
    Harness h;
    std::vector<std::string> shown;
    GameServices::system().presentAlert = [&](const NativeAlert& a) {
        shown.push_back(a.title + "|" + a.message);
    };
    GameServices::showNativeAlert("Alert", "You are already Sign in ");
    ASSERT_EQ(GameServices::alerts().size(), 1u);
    EXPECT_EQ(GameServices::alerts()[0].title, "Alert");
    EXPECT_EQ(GameServices::alerts()[0].message, "You are already Sign in ");
    EXPECT_EQ(shown, std::vector<std::string>{"Alert|You are already Sign in "});
}

TEST(GameServices, LeaderboardScreensOpenOnlyWhenInitialised) {
    Harness h;
    auto& s = GameServices::system();
    GameServices::showLeaderboards();
    GameServices::showLeaderboard("MoonRace");
    EXPECT_TRUE(s.leaderboardScreens.empty());
    GameServices::initialize();
    GameServices::showLeaderboards();
    GameServices::showLeaderboard("IndoorRace");
    GameServices::showLeaderboard("Nowhere");
    EXPECT_EQ(s.leaderboardScreens, (std::vector<std::string>{"", "IndoorRace"}));
    EXPECT_TRUE(h.logged("Game services: no leaderboard named \"Nowhere\""));
}
