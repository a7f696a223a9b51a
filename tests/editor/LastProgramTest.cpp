/*
 * Checks that the program in the editor is kept in a file when the editor is left or the game
 * closes, and is restored on the next visit. Tests load a hand-written program, leave, and compare
 * the file and the restored program with the text taken before. That text comes from ProgramText,
 * so a comparison covers names, inputs, nesting and places at once. Restoring takes frames, so
 * settle() has to run before the program is read or compared.
 */
#include "EditorFixture.h"

#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_LastProgramKeeper.h"
#include "editor/ZR_UI_SaveLoadContextMenu.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace avicle::testing {
namespace {

using namespace engine;
namespace fs = std::filesystem;

std::string input(const std::string& value) {
    return "<Input><isOperation>false</isOperation><value>" + value + "</value></Input>";
}

// Writes one block with a single section in the serializer's text form. Inputs and body are
// themselves ready-made text, so a nested program is put together from the inside out.
std::string saved(const std::string& name, const std::string& at, const std::string& inputs = "",
                  const std::string& body = "") {
    return "<Block><blockName>" + name + "</blockName><position>" + at +
           "</position><isVariable>false</isVariable><varName /><sections><Section><childBlocks>" + body +
           "</childBlocks><inputs>" + inputs + "</inputs></Section></sections></Block>";
}

// When Play is clicked: repeat 2 times, move forward 1 + 2; and a loose move up beside it.
std::string program() {
    const std::string sum = saved("ZR_Op_Sum", "(0.00, 0.00, 0.00)", input("1") + input("2"));
    // An input filled by an operation has an empty value and carries the operation's whole block
    // instead.
    const std::string forward = saved(
        "ZR_Ins_MoveForward", "(0.00, 0.00, 0.00)",
        "<Input><isOperation>true</isOperation><value /><operation>" + sum + "</operation></Input>");
    const std::string loop = saved("ZR_Ins_Repeat", "(0.00, 0.00, 0.00)", input("2"), forward);
    // Only top-level blocks are followed by a # line; the loop travels inside its trigger's body.
    return saved("ZR_Ins_WhenPlayClicked", "(60.50, -50.25, 0.00)", "", loop) + "\n#\n" +
           saved("ZR_Ins_MoveUp", "(420.00, -330.00, 0.00)", input("5")) + "\n#\n";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LastProgram : public EditorFixture {
protected:
    ZR_ProgrammingEnv& environment() { return *env->getComponent<ZR_ProgrammingEnv>(); }
    fs::path kept() { return ZR_LastProgramKeeper::LastProgramPath(); }
    // Waits for pending restores, giving up after 100 frames, then lets three more pass. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void settle() {
        for (int i = 0; i < 100 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
            h.frame();
        ASSERT_EQ(ZR_BlocksSerializer::PendingRestores(), 0);
        h.frames(3);
    }
    // The child's program, built in the editor.
    void build() {
        ZR_BlocksSerializer::LoadText(program(), &environment());
        settle();
    }
    std::string shown() { return ZR_BlocksSerializer::ProgramText(&environment()); }
    // Into the editor again from the menu, as a child comes back.
    void comeBack() {
        h.engine().loadScene("Programming");
        h.frames(2);
        // The new scene has nodes of its own, so the pointer from the previous visit must not be
        // used any longer.
        env = h.find("Canvas/Environment/Content");
        ASSERT_NE(env, nullptr);
        settle();
    }
    void toMenu() {
        h.engine().loadScene("Main");
        h.frames(2);
    }
    void leaveByMenu() {
        // Corners 0 and 2 lie diagonally opposite, so their mean is the middle of the button.
        const auto c = worldCorners(*h.find("DroneCanvas/Menu"));
        click({(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f});
        h.frames(2);
        ASSERT_NE(h.engine().activeScene().name(), "Programming");
    }
    // Counts over the whole log, so a test has to compare the numbers before and after a step.
    int warnings() {
        int n = 0;
        for (const LogLine& l : h.logLines())
            n += l.level == LogLevel::Warning;
        return n;
    }
};

TEST_F(LastProgram, EveryWayOutKeepsTheProgramAndItComesBackWhole) {
    struct Case {
        const char* way;
        bool byMenu;
    } cases[] = {
        {"the Menu button", true},
        {"another scene", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        comeBack();
        // Coming back may have restored an earlier program, which would otherwise mix with the one
        // built next.
        environment().ClearBlocks();
        h.frame();
        build();
        const std::string before = shown();
        // An empty program would pass the comparisons below without showing anything.
        ASSERT_NE(before, "");
        if (c.byMenu) {
            leaveByMenu();
        } else {
            h.engine().loadScene("FlightTest");
            h.frames(2);
        }
        EXPECT_EQ(readFile(kept()), before);
        comeBack();
        // Names, inputs, the operation in its input, the nesting and the places, as they were.
        EXPECT_EQ(shown(), before);
        Node* trigger = env->find("ZR_Ins_WhenPlayClicked");
        ASSERT_NE(trigger, nullptr);
        EXPECT_EQ(execution().blocksStacksArray.size(), 1u);
        // Exactly one registration: a trigger entered twice on restoring would run its stack
        // twice.
        EXPECT_EQ(registrations(*trigger), 1);
        Node& drone = *h.engine().findByName("Drone");
        const glm::vec3 start = drone.position();
        execution().Play();
        h.frames(3);
        // Two rounds of 1 + 2 make 6 along z. The loose ZR_Ins_MoveUp belongs to no trigger and
        // adds nothing.
        EXPECT_NEAR(drone.position().z - start.z, 6.0f, 1e-3f);
    }
    // The saves list knows nothing of it.
    ASSERT_TRUE(fs::exists(kept()));
    environment().OpenContextMenu();
    h.frames(2);
    auto& saveLoad = *h.find("Managers/SaveLoadContextMenu")->getComponent<ZR_UI_SaveLoadContextMenu>();
    ASSERT_NE(saveLoad.itemToggleTemplate.get(), nullptr);
    // The one child is the item template itself, so the kept program is not offered as a save.
    EXPECT_EQ(saveLoad.itemToggleTemplate->parent()->childCount(), 1u);
}

TEST_F(LastProgram, ClosingTheGameKeepsTheProgramForTheNextStart) {
    // The harness's engine leaves the editor first, so the program found later is the one from the
    // second game.
    toMenu();
    std::string before;
    {
        EngineOptions options;
        // Sharing the user folder lets the harness's engine find what this game leaves behind,
        // while its settings stay in memory.
        options.paths.userDir = h.userDir();
        options.settings = SettingsStore::memory();
        Engine game(std::move(options));
        game.makeCurrent();
        game.loadSceneNow("Programming");
        game.frame(1.0 / 60.0);
        auto* workspace = game.findObjectOfType<ZR_ProgrammingEnv>(true);
        ASSERT_NE(workspace, nullptr);
        ZR_BlocksSerializer::LoadText(program(), workspace);
        for (int i = 0; i < 100 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
            game.frame(1.0 / 60.0);
        game.frame(1.0 / 60.0);
        before = ZR_BlocksSerializer::ProgramText(workspace);
    }
    // The second game made itself current and is destroyed by now, so the harness's engine has to
    // take over again.
    h.engine().makeCurrent();
    ASSERT_NE(before, "");
    comeBack();
    EXPECT_EQ(shown(), before);
}

TEST_F(LastProgram, ClearingEverythingRemovesItAndTheNextVisitStartsEmpty) {
    build();
    leaveByMenu();
    ASSERT_TRUE(fs::exists(kept()));
    comeBack();
    ASSERT_FALSE(shown().empty());
    environment().ClearBlocks();
    h.frame();
    leaveByMenu();
    // Leaving with an empty editor deletes the file; if it stayed, the cleared program would
    // return on the next visit.
    EXPECT_FALSE(fs::exists(kept()));
    comeBack();
    EXPECT_EQ(shown(), "");
    EXPECT_TRUE(execution().blocksStacksArray.empty());
}

// Blocks placed before the editor's first frame are that visit's program: nothing joins them.
TEST_F(LastProgram, BlocksPlacedBeforeTheFirstFrameAreNotJoinedByTheKeptOnes) {
    build();
    leaveByMenu();
    ASSERT_TRUE(fs::exists(kept()));
    // comeBack() can't be used here because it runs frames. The scene is loaded at once, so the
    // block below is in place before the first of them.
    h.engine().loadSceneNow("Programming");
    env = h.find("Canvas/Environment/Content");
    block("ZR_Ins_MoveDown");
    h.frames(3);
    environment().UpdateBlocksList();
    // The kept program has two top-level blocks, so a restore would show up as more than one
    // entry.
    ASSERT_EQ(environment().BlocksList().size(), 1u);
    EXPECT_EQ(environment().BlocksList()[0]->Transform()->name(), "ZR_Ins_MoveDown");
}

TEST_F(LastProgram, ADamagedFileGivesAnEmptyEditorAndOneWarning) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"not a program at all", "hello, drone"},
        {"cut short after a whole block", saved("ZR_Ins_MoveUp", "(40.00, -40.00, 0.00)", input("5")) +
                                              "\n#\n<Block><blockName>ZR_Ins_Mo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is there before the child comes into the editor.
        toMenu();
        fs::create_directories(kept().parent_path());
        std::ofstream(kept(), std::ios::binary) << c.text;
        const int warned = warnings();
        comeBack();
        // In the second case the first block is complete, yet it isn't shown either: a damaged
        // file is refused as a whole.
        EXPECT_EQ(shown(), "");
        EXPECT_EQ(warnings() - warned, 1);
        EXPECT_EQ(h.errorCount(), 0);
    }
}

} // namespace
} // namespace avicle::testing
