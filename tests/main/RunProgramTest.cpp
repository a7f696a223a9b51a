/*
 * Runs saved block programs through avicle::runProgram and checks the exit code and the text on
 * both streams. Each test builds its program with block, writes it into a folder of its own with
 * file, then calls run and reads out, err or lines. The expected heights show a drone that starts
 * at y = 1 and a clock of 60 frames a second. Code 0 covers a program cut off at its time limit
 * too, while an unreadable path or a negative limit gives 2.
 */
#include "main/Commands.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// A saved block with its inputs' texts and the blocks of its body.
std::string block(const std::string& name, std::vector<std::string> inputs = {},
                  std::vector<std::string> body = {}) {
    // Builds one block as a single line of XML. Body blocks are nested inside childBlocks and the
    // inputs follow them in the same Section, so a whole program is one call whose body holds
    // further calls. Names and inputs are inserted unescaped, so they must not contain XML markup.
    std::string s = "<Block><blockName>" + name + "</blockName><position>(40.00, -40.00, 0.00)</position>"
                    "<isVariable>false</isVariable><varName /><sections><Section><childBlocks>";
    for (const auto& b : body)
        s += b;
    s += "</childBlocks><inputs>";
    for (const auto& i : inputs)
        s += "<Input><isOperation>false</isOperation><value>" + i + "</value></Input>";
    return s + "</inputs></Section></sections></Block>";
}

class RunProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders, which TearDown deletes.
        dir = std::filesystem::temp_directory_path() / ("avicle-run-" + std::to_string(::getpid()) + "-" +
                                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Ends a program with a line holding #, but leaves an empty text as a file of zero bytes,
    // which is what the empty-program tests need. The temporary stream closes at the end of its
    // statement, so the file is complete before its path is returned.
    std::string file(const std::string& name, const std::string& text) {
        const auto p = dir / name;
        std::ofstream(p, std::ios::binary) << text << (text.empty() ? "" : "\n#\n");
        return p.string();
    }
    // Clears both streams first, so that a test calling run several times sees the text of its
    // latest run alone.
    int run(const std::string& path, avicle::RunProgramOptions o = {}) {
        out.str("");
        err.str("");
        return avicle::runProgram(path, o, out, err);
    }
    std::vector<std::string> lines() {
        std::vector<std::string> v;
        std::istringstream in(out.str());
        for (std::string l; std::getline(in, l);)
            v.push_back(l);
        return v;
    }
    std::filesystem::path dir;
    std::ostringstream out, err;
};

} // namespace

TEST_F(RunProgram, PrintsThePathFrameByFrameAndHowLongItTook) {
    // Up 2 at once, then 1 forward sliding over a fifth of a second, then a turn that moves nothing.
    const std::string path =
        file("climb.ZR", block("ZR_Ins_WhenPlayClicked", {},
                               {block("ZR_Ins_MoveUp", {"2"}), block("ZR_Ins_SlideForward", {"1"}),
                                block("ZR_Ins_TurnDirection", {"Left"})}));
    ASSERT_EQ(run(path), 0) << err.str();
    const auto l = lines();
    // Guards the indexing below: with a single line, l.size() - 2 would wrap round to a huge
    // index.
    ASSERT_GE(l.size(), 3u);
    // MoveUp takes effect within the first frame, from 1 to 3, at 1/60 = 0.017 seconds. The slide
    // then needs 0.2 * 60 = 12 frames, so it ends on frame 13, at 13/60 = 0.217. The frames after
    // that move nothing and print no row, though the total of 16 counts them.
    EXPECT_EQ(l.front(), "0.017 0.000 3.000 0.000");
    EXPECT_EQ(l[l.size() - 2], "0.217 0.000 3.000 1.000");
    EXPECT_EQ(l.back(), "done after 16 frames");
    // Every printed frame moved the drone.
    for (std::size_t i = 1; i + 1 < l.size(); ++i)
        EXPECT_NE(l[i].substr(l[i].find(' ')), l[i - 1].substr(l[i - 1].find(' '))) << l[i];
    EXPECT_EQ(err.str(), "");
}

TEST_F(RunProgram, CsvRowsUnderAHeader) {
    const std::string path = file("up.ZR", block("ZR_Ins_WhenPlayClicked", {}, {block("ZR_Ins_MoveUp", {"1.25"})}));
    avicle::RunProgramOptions o;
    o.csv = true;
    ASSERT_EQ(run(path, o), 0);
    // The height is 1 + 1.25 = 2.250. In CSV mode the closing message goes to err, so out holds
    // nothing but the header and rows.
    EXPECT_EQ(out.str(), "time,x,y,z\n0.017,0.000,2.250,0.000\n");
    EXPECT_EQ(err.str(), "done after 1 frames\n");
}

TEST_F(RunProgram, AProgramThatNeverEndsStopsAtTheLimitAndSaysSo) {
    const std::string path =
        file("forever.ZR", block("ZR_Ins_WhenPlayClicked", {},
                                 {block("ZR_Ins_RepeatForever", {}, {block("ZR_Ins_SlideForward", {"1"})})}));
    avicle::RunProgramOptions o;
    o.seconds = 2.0;
    ASSERT_EQ(run(path, o), 0);
    // 2 seconds at 60 frames each make 120. Reaching the limit is reported on err but still
    // returns 0.
    EXPECT_EQ(lines().back(), "done after 120 frames");
    EXPECT_NE(err.str().find("still running after 2.000 seconds"), std::string::npos) << err.str();
}

TEST_F(RunProgram, StopThisProgramEndsTheRun) {
    const std::string path =
        file("stop.ZR", block("ZR_Ins_WhenPlayClicked", {},
                              {block("ZR_Ins_MoveUp", {"1"}), block("ZR_Ins_Return"), block("ZR_Ins_MoveUp", {"1"})}));
    ASSERT_EQ(run(path), 0);
    // The MoveUp after ZR_Ins_Return must not run: it would have raised the drone from 2 to 3.
    EXPECT_EQ(out.str(), "0.017 0.000 2.000 0.000\ndone after 1 frames\n");
}

TEST_F(RunProgram, AMissingOrUnreadableFileIsAnErrorThatNamesIt) {
    const std::string missing = (dir / "nothing here.ZR").string();
    EXPECT_EQ(run(missing), 2);
    EXPECT_NE(err.str().find("'" + missing + "'"), std::string::npos);
    EXPECT_EQ(run(dir.string()), 2); // a folder
    EXPECT_EQ(out.str(), "");
    avicle::RunProgramOptions o;
    o.seconds = -1;
    // An empty program is valid by itself and returns 0, so the 2 here comes from the negative
    // limit.
    EXPECT_EQ(run(file("ok.ZR", ""), o), 2);
}

TEST_F(RunProgram, AnEmptyProgramEndsAtOnce) {
    ASSERT_EQ(run(file("empty.ZR", "")), 0);
    EXPECT_EQ(out.str(), "done after 1 frames\n");
}

// A program run headless is the file's alone: the player's last program in the editor neither
// joins an empty one nor is written over by one with blocks.
TEST_F(RunProgram, ThePlayersLastProgramIsLeftAsItWas) {
    const std::filesystem::path user = dir / "user";
    const std::filesystem::path last = user / "data" / "Zorbel" / "LastProgram.ZR";
    std::filesystem::create_directories(last.parent_path());
    // The 7 is a marker: if this program joined the empty run, the output would hold a row for
    // that move, not just the closing line.
    const std::string kept = block("ZR_Ins_WhenPlayClicked", {}, {block("ZR_Ins_MoveUp", {"7"})}) + "\n#\n";
    std::ofstream(last, std::ios::binary) << kept;
    const char* before = std::getenv("AVICLE_DATA_DIR");
    // Copies the value, because the pointer from getenv may no longer be valid once setenv changes
    // the variable.
    const std::string saved = before ? before : "";
    ::setenv("AVICLE_DATA_DIR", user.c_str(), 1);
    // Results go into locals and are checked after the environment is restored, so no early return
    // can leave the changed variable to later tests.
    const int empty = run(file("empty.ZR", ""));
    const std::string emptyOut = out.str();
    const int climb = run(file("climb.ZR", block("ZR_Ins_WhenPlayClicked", {}, {block("ZR_Ins_MoveUp", {"2"})})));
    const std::string climbOut = out.str();
    if (before)
        ::setenv("AVICLE_DATA_DIR", saved.c_str(), 1);
    else
        ::unsetenv("AVICLE_DATA_DIR");
    EXPECT_EQ(empty, 0);
    EXPECT_EQ(emptyOut, "done after 1 frames\n");
    EXPECT_EQ(climb, 0);
    // rfind with position 0 can match only at the start, so this tests a prefix and leaves the
    // frame count open.
    EXPECT_EQ(climbOut.rfind("0.017 0.000 3.000 0.000\ndone after", 0), 0u) << climbOut;
    std::ifstream in(last, std::ios::binary);
    std::stringstream now;
    now << in.rdbuf();
    EXPECT_EQ(now.str(), kept);
}
