/*
 * Checks sign-in, score boards, alerts and leaderboard screens behind the static GameServices
 * calls. These calls act on the current engine, so a second Harness or Engine in a test redirects
 * them. A score passes from reportScore through the board lookup to a store in the user folder,
 * which keeps one entry per player in the board's order. Reports count only after initialize(),
 * and the day and the player's name come from callbacks that the fixture points at its own fields.
 */
#include "platform/services/GameServices.h"

#include "platform/testing/Harness.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::Harness;

namespace {

// Counts the calls as well as keeping the last result, so a test can tell a callback that never
// came from one that said false.
struct Reply {
    int calls = 0;
    bool ok = false;
    std::function<void(bool)> fn() {
        // The callback keeps a pointer to this object, so the Reply must stay in place and outlive
        // every call. The tests hold it as a local beside the request.
        return [this](bool b) {
            ++calls;
            ok = b;
        };
    }
};

// The boards these tests report to: two timed ones and one that counts up.
void registerTestBoards() {
    LeaderboardRegistry& r = LeaderboardRegistry::global();
    r.add({"SprintRace", "test_board_sprint", ScoreOrder::LowerIsBetter, " sec", ""});
    r.add({"HillRace", "test_board_hill", ScoreOrder::LowerIsBetter, " sec", ""});
    r.add({"Parcels", "test_board_parcels", ScoreOrder::HigherIsBetter, "", "Parcels delivered"});
}

class GameServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerTestBoards();
        // The lambda reads the field at each call, so a test can change the date between two
        // reports just by assigning to day.
        GameServices::system().today = [this] { return day; };
        GameServices::setPlayerNameSource([this] { return player; });
    }
    // The name source is not tied to one engine and would otherwise keep pointing at a fixture
    // that is gone.
    void TearDown() override { GameServices::setPlayerNameSource({}); }
    void report(std::int64_t score, const char* board, std::string who) {
        // The name has to be set first, since the report takes the player from the name source and
        // not from an argument.
        player = std::move(who);
        GameServices::reportScore(score, board);
    }

    Harness h;
    std::string day = "2026-05-01";
    std::string player = "Kim";
};

} // namespace

TEST_F(GameServicesTest, InitialisationSignsInByDefault) {
    EXPECT_FALSE(GameServices::isInitialized());
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_TRUE(GameServices::isInitialized());
    EXPECT_TRUE(Social::localUserAuthenticated());
    // No frame has run, so the reply comes within the initialize call itself, and exactly once.
    EXPECT_EQ(r.calls, 1);
    EXPECT_TRUE(r.ok);
}

TEST_F(GameServicesTest, ASettingCanRefuseTheSignIn) {
    // Has to be set before initialize(), which reads it to decide whether the sign-in succeeds.
    h.engine().settings().setInt("GameServices.SignIn", 0);
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_FALSE(GameServices::isInitialized());
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(h.logged("Game services: sign-in failed"));
}

TEST_F(GameServicesTest, InitialisingTwiceDoesNotStartAgain) {
    GameServices::initialize();
    // The first sign-in left its message in the log. Without clearing it, the check below could
    // not tell whether a second sign-in took place.
    h.engine().log().clear();
    Reply r;
    GameServices::initialize(r.fn());
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(h.logged("Game services: signed in"));
}

TEST_F(GameServicesTest, AScoreReportWhileNotInitialisedDoesNothing) {
    Reply r;
    GameServices::reportScore(42, "SprintRace", r.fn());
    EXPECT_TRUE(GameServices::scores("SprintRace").empty());
    // The caller still gets an answer, so code that waits for the reply does not hang when the
    // services are off.
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.ok);
}

TEST_F(GameServicesTest, EachBoardRanksItsOwnWay) {
    struct Case {
        const char* board;
        std::vector<std::int64_t> reported;
        std::vector<std::int64_t> ranked;
    } cases[] = {
        {"SprintRace", {50, 42, 999, 45}, {42, 45, 50, 999}},
        {"HillRace", {30, 31}, {30, 31}},
        {"Parcels", {1, 3, 2}, {3, 2, 1}},
    };
    GameServices::initialize();
    for (const Case& c : cases) {
        int n = 0;
        for (std::int64_t s : c.reported) {
            Reply r;
            // Every score gets its own player, because a board keeps only one entry for each. With
            // one name the list would shrink to the best score.
            player = "Player" + std::to_string(n++);
            GameServices::reportScore(s, c.board, r.fn());
            EXPECT_TRUE(r.ok) << c.board;
        }
        EXPECT_EQ(GameServices::scores(c.board), c.ranked) << c.board;
    }
}

TEST_F(GameServicesTest, APlayerKeepsTheirBestEntryWithItsDay) {
    struct Case {
        const char* board;
        std::int64_t first, second;
        std::int64_t kept;
        const char* keptDay;
    } cases[] = {
        {"SprintRace", 42, 999, 42, "2026-05-01"}, // a slower run leaves the entry alone
        {"HillRace", 42, 40, 40, "2026-05-02"},    // a faster one replaces it, with its day
        {"Parcels", 3, 2, 3, "2026-05-01"},
        {"Parcels", 3, 5, 5, "2026-05-02"},
    };
    for (const Case& c : cases) {
        // A harness of its own gives each row empty boards, so the two Parcels rows do not meet.
        // It also brings a new system, so today must be set again, while the name source still
        // holds from SetUp.
        Harness fresh;
        registerTestBoards();
        GameServices::system().today = [this] { return day; };
        GameServices::initialize();
        day = "2026-05-01";
        report(c.first, c.board, "Kim");
        day = "2026-05-02";
        report(c.second, c.board, "Kim");
        const std::vector<LeaderboardEntry> entries = GameServices::entries(c.board);
        ASSERT_EQ(entries.size(), 1u) << c.board;
        EXPECT_EQ(entries[0].score, c.kept) << c.board;
        EXPECT_EQ(entries[0].player, "Kim");
        // The day belongs to the kept score: 42 followed by 999 on a lower-is-better board keeps
        // the first day, while 42 followed by 40 takes the second.
        EXPECT_EQ(entries[0].date, c.keptDay) << c.board << " " << c.second;
    }
}

TEST_F(GameServicesTest, IdentifiersWorkAsWellAsNames) {
    GameServices::initialize();
    // The score is larger than a 32-bit integer can hold, so it also shows that the value stays 64
    // bits wide through the store and back.
    Social::reportScore(5000000000LL, "test_board_parcels");
    EXPECT_EQ(GameServices::scores("Parcels"), std::vector<std::int64_t>{5000000000LL});
    for (const LeaderboardInfo& b : leaderboardTable())
        EXPECT_EQ(findLeaderboard(b.id), findLeaderboard(b.name));
}

TEST_F(GameServicesTest, AMalformedLeaderboardNameIsReportedAndIgnored) {
    GameServices::initialize();
    // Names must match exactly: wrong case, an inner or trailing space, a line break and a mere
    // beginning of a name all fail.
    for (const char* name : {"", "sprintrace", "Sprint Race", "SprintRace ", "Race\n", "Parcel"}) {
        Reply r;
        GameServices::reportScore(1, name, r.fn());
        EXPECT_FALSE(r.ok) << name;
    }
    EXPECT_EQ(h.errorCount(), 6);
    // The line break in the name is logged as a question mark, so a name cannot start a new line
    // in the log.
    EXPECT_TRUE(h.logged("Game services: no leaderboard named \"Race?\""));
    for (const LeaderboardInfo& b : leaderboardTable())
        EXPECT_TRUE(GameServices::scores(b.name).empty());
}

TEST_F(GameServicesTest, OnlyTheBestPlayersAreKept) {
    GameServices::initialize();
    // Lower is better on this board, so each report beats all earlier ones. From the eleventh on,
    // every new entry pushes out the worst, which leaves the scores 1 to 10.
    for (int i = 20; i > 0; --i)
        report(i, "HillRace", "Player" + std::to_string(i));
    const auto entries = GameServices::entries("HillRace");
    ASSERT_EQ(entries.size(), LeaderboardStore::kLeaderboardEntries);
    EXPECT_EQ(entries.front().score, 1);
    EXPECT_EQ(entries.front().player, "Player1");
    EXPECT_EQ(entries.back().score, 10);
    // A player pushed off the board comes back with a better score.
    report(0, "HillRace", "Player20");
    EXPECT_EQ(GameServices::entries("HillRace").front().player, "Player20");
    // The new 0 takes the front and pushes out the 10, so the last entry is now 9.
    EXPECT_EQ(GameServices::entries("HillRace").back().score, 9);
}

TEST_F(GameServicesTest, NamesThatLookLikeSqlAreKeptAsTheyAre) {
    GameServices::initialize();
    const std::string odd = "Robert'); DROP TABLE scores;--";
    report(12, "SprintRace", odd);
    // A second report shows that the table still exists and takes entries after the odd name was
    // stored.
    report(15, "SprintRace", "Ann");
    const auto entries = GameServices::entries("SprintRace");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].player, odd);
    EXPECT_EQ(entries[1].player, "Ann");
}

TEST_F(GameServicesTest, TheBoardsSurviveTheSession) {
    const std::filesystem::path dir = h.userDir();
    GameServices::initialize();
    report(33, "SprintRace", "Kim");
    {
        // A second engine on the same folder, as after a restart.
        EngineOptions o;
        // The folder is the only link between the two engines. Settings are kept in memory, so the
        // entry found below must come from the stored boards.
        o.paths.userDir = dir;
        o.settings = SettingsStore::memory();
        Engine again(std::move(o));
        // Sends the static calls to the second engine. It is not initialised, which shows that the
        // boards can be read without signing in.
        again.makeCurrent();
        const auto entries = GameServices::entries("SprintRace");
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].score, 33);
        EXPECT_EQ(entries[0].player, "Kim");
        EXPECT_EQ(entries[0].date, "2026-05-01");
    }
}

TEST_F(GameServicesTest, ADamagedFileIsMovedAsideAndTheSessionGoesOn) {
    std::filesystem::create_directories(h.userDir());
    {
        // The inner block closes the stream, so the text is on disk before the services open the
        // file.
        std::ofstream junk(h.userDir() / "leaderboards.sqlite");
        junk << "this is not a database, not at all, and it is long enough to look like a header";
    }
    GameServices::initialize();
    report(20, "SprintRace", "Kim");
    EXPECT_EQ(GameServices::scores("SprintRace"), std::vector<std::int64_t>{20});
    // The bad file is renamed and kept, and a new store takes the score in the same session. The
    // player loses the old boards but not the new result.
    EXPECT_TRUE(std::filesystem::exists(h.userDir() / "leaderboards.sqlite.corrupt"));
    EXPECT_EQ(h.errorCount(), 1);
}

TEST_F(GameServicesTest, AlertsAreRecordedAndShown) {
    std::vector<std::string> shown;
    GameServices::system().presentAlert = [&](const NativeAlert& a) {
        shown.push_back(a.title + "|" + a.message);
    };
    // Works without initialize(), so the game can show a message even when the sign-in has failed.
    GameServices::showNativeAlert("Alert", "You are already Sign in ");
    ASSERT_EQ(GameServices::alerts().size(), 1u);
    EXPECT_EQ(GameServices::alerts()[0].title, "Alert");
    EXPECT_EQ(GameServices::alerts()[0].message, "You are already Sign in ");
    EXPECT_EQ(shown, std::vector<std::string>{"Alert|You are already Sign in "});
}

TEST_F(GameServicesTest, LeaderboardScreensOpenOnlyWhenInitialised) {
    auto& s = GameServices::system();
    GameServices::showLeaderboards();
    GameServices::showLeaderboard("SprintRace");
    EXPECT_TRUE(s.leaderboardScreens.empty());
    GameServices::initialize();
    GameServices::showLeaderboards();
    GameServices::showLeaderboard("HillRace");
    GameServices::showLeaderboard("Nowhere");
    // The empty string stands for the screen with all boards. The two calls made before
    // initialize() and the unknown name leave no entry.
    EXPECT_EQ(s.leaderboardScreens, (std::vector<std::string>{"", "HillRace"}));
    EXPECT_TRUE(h.logged("Game services: no leaderboard named \"Nowhere\""));
}
