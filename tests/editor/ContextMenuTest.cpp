/*
 * Works the editor's two context menus the way a user does: a long press on a block opens the
 * block menu, and a button opens the save/load menu. Both hang under one manager, which holds the
 * open state, the current menu and the panel that catches presses outside. The tests press the
 * menus' buttons by node path and then look at the blocks, at the open state or at files on disk.
 * Tests that open the save/load menu first point the manager at a folder of their own, because
 * opening the menu lists what is there.
 */
#include "EditorFixture.h"

#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_UI_BlockContextMenu.h"
#include "editor/ZR_UI_SaveLoadContextMenu.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <filesystem>
#include <fstream>

namespace avicle::testing {
namespace {

using namespace engine;
namespace fs = std::filesystem;

class ContextMenuTest : public EditorFixture {
protected:
    // Corner 0 is the lower left and corner 2 the upper right, so their average is the middle:
    // (100, 50) and (300, 90) give (200, 70).
    glm::vec2 centre(const Node& n) {
        const auto c = worldCorners(n);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // A fatal assertion in a helper ends only the helper: when the node is missing the failure is
    // recorded, no click is made, and the calling test carries on.
    void press(const std::string& path) {
        Node* n = h.find(path);
        ASSERT_NE(n, nullptr) << path;
        click(centre(*n));
    }
    // The grip is 12 in and 12 down from the top left corner, as y grows upwards. Holding for 0.7
    // seconds passes the 0.6 at which the menu is asked for, but stays short of 1.2, when a second
    // request would come.
    void longPress(Node& b) {
        const glm::vec2 grip = topLeft(b) + glm::vec2(12, -12);
        h.pointerDown(0, grip);
        double held = 0.0;
        // Time is added up from the frames themselves, so the hold lasts as long whatever the
        // frame time is.
        while (held < 0.7) {
            h.frame();
            held += h.frameTime();
        }
        // Let go at the same point, so the press never turns into a drag; the menu stays open
        // after the release.
        h.pointerUp(0, grip);
        h.frames(2);
    }
    // Counts direct children only: a block nested in another block's body is not included.
    int blocksIn(Node& parent) {
        int n = 0;
        for (const auto& c : parent.children())
            n += c->getComponent<ZR_Block>() != nullptr;
        return n;
    }
    // Looked up by path without a null check, so it may only be used while the editor scene has
    // its managers.
    ZR_UI_SaveLoadContextMenu& saveLoad() {
        return *h.find("Managers/SaveLoadContextMenu")->getComponent<ZR_UI_SaveLoadContextMenu>();
    }
    // A saves folder of this test alone.
    std::string useSavesFolder() {
        // The test's own name is part of the path, so tests don't see each other's files, and what
        // an earlier run left is removed. The folder itself is not created here: opening the
        // save/load menu does that, and a test that needs files sooner creates it itself.
        const fs::path dir = fs::path(::testing::TempDir()) /
                             ("saves_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        // File names are appended straight to this path, so it has to end with a slash.
        menus().savedCodesPath = dir.string() + "/";
        return menus().savedCodesPath;
    }
};

TEST_F(ContextMenuTest, TheManagerKeepsTheBlockMenuFirstAndStartsClosed) {
    EXPECT_FALSE(menus().isActive);
    ASSERT_NE(menus().panelCancel, nullptr);
    EXPECT_FALSE(menus().panelCancel->activeSelf());
    Node* blockMenu = h.find("Managers/BlockContextMenu");
    ASSERT_NE(blockMenu, nullptr);
    EXPECT_FALSE(blockMenu->activeSelf());
    EXPECT_FALSE(h.find("Managers/SaveLoadContextMenu")->activeSelf());
}

TEST_F(ContextMenuTest, ALongPressThenDuplicateGivesTwoBlocks) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    longPress(move);
    ASSERT_TRUE(menus().isActive);
    Node* blockMenu = h.find("Managers/BlockContextMenu");
    EXPECT_TRUE(blockMenu->activeSelf());
    EXPECT_TRUE(menus().panelCancel->activeSelf());
    ASSERT_NE(menus().currentContextMenu()->Title(), nullptr);
    // The title is the block's name without its ZR_Ins_ prefix.
    EXPECT_EQ(menus().currentContextMenu()->Title()->text(), "MoveForward");
    // One press does the whole job: the copy lands beside the original in the environment and the
    // menu closes by itself.
    press("Managers/BlockContextMenu/Duplicate");
    h.frames(3);
    EXPECT_EQ(blocksIn(*env), 2);
    EXPECT_FALSE(menus().isActive);
    EXPECT_FALSE(blockMenu->activeSelf());
    EXPECT_FALSE(menus().panelCancel->activeSelf());
}

// Every kind of block the palette offers gets its name in the menu's title on one line.
TEST_F(ContextMenuTest, EveryBlocksTitleFitsOnOneLine) {
    Text* title = h.find("Managers/BlockContextMenu/Title")->getComponent<Text>();
    ASSERT_NE(title, nullptr);
    int kinds = 0;
    for (const auto& panel : h.find("Canvas/Palette/Blocks/Content")->children()) {
        for (const auto& item : panel->children()) {
            // Searching backwards from position 0 can only match at the start, so this skips
            // palette children whose names don't begin with ZR_.
            if (item->name().rfind("ZR_", 0) != 0) continue;
            Node& b = block(item->name());
            menus().OpenContextMenu(0, b.getComponent<ZR_Block>(), {});
            ASSERT_TRUE(menus().isActive) << item->name();
            EXPECT_FALSE(title->text.get().empty()) << item->name();
            // The preferred width is what the text would take on a single line; if it is wider
            // than the title's rectangle, the name would wrap or spill.
            EXPECT_LE(title->preferredWidth(), rectSize(title->node()).x) << title->text.get();
            menus().CloseContextMenu();
            // Removed again so that the many kinds don't pile up in the environment.
            h.engine().destroy(&b);
            ++kinds;
        }
    }
    h.frames(2);
    // Without this the test would pass when the palette is empty or its path leads to the wrong
    // node, as the loops would check nothing.
    EXPECT_GT(kinds, 30);
}

// The menu opens at the pointer, and where that would put part of it off the screen (a block
// pressed near the right or lower edge, a small screen) it moves in just far enough.
TEST_F(ContextMenuTest, AMenuOpenedNearAnEdgeStaysWholeOnTheScreen) {
    Node& move = block("ZR_Ins_MoveForward");
    Node& menu = *h.find("Managers/BlockContextMenu");
    Node& screen = *h.find("Managers");
    // The pointer is a share of the screen, so {0.99, 0.5} on 1280 x 720 is the pixel (1267.2,
    // 360). atPointer tells whether the menu has room to open right there.
    struct Case {
        int width, height;
        glm::vec2 pointer; // share of the screen, from the bottom left
        bool atPointer;
    } cases[] = {
        {1280, 720, {0.5f, 0.6f}, true},   {1280, 720, {0.99f, 0.5f}, false}, {1280, 720, {0.6f, 0.02f}, false},
        {1280, 720, {0.99f, 0.01f}, false}, {720, 405, {0.9f, 0.3f}, false},  {720, 1280, {0.95f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " +
                     std::to_string(c.pointer.x) + "," + std::to_string(c.pointer.y));
        h.input().screen().width = c.width;
        h.input().screen().height = c.height;
        h.pointerMove(c.pointer * glm::vec2(c.width, c.height));
        // The frames let the layout take on the new size and the editor's pointer catch up; the
        // menu takes its place from that pointer when it opens.
        h.frames(3);
        menus().OpenContextMenu(0, move.getComponent<ZR_Block>(), {});
        ASSERT_TRUE(menu.activeSelf());
        const auto m = worldCorners(menu);
        const auto s = worldCorners(screen);
        // Lower left against lower left and upper right against upper right keeps the menu inside
        // on all four sides, with 0.01 allowed for rounding.
        EXPECT_GE(m[0].x, s[0].x - 0.01f);
        EXPECT_GE(m[0].y, s[0].y - 0.01f);
        EXPECT_LE(m[2].x, s[2].x + 0.01f);
        EXPECT_LE(m[2].y, s[2].y + 0.01f);
        ASSERT_NE(ZR_Pointer::Instance(), nullptr);
        // The pointer's node and the corners are both in world space, so they can be compared
        // directly. Corner 1 is the top left.
        const glm::vec3 pointer = ZR_Pointer::Instance()->node().position();
        // Its top left corner is at the pointer when the menu fits there.
        EXPECT_EQ(glm::length(glm::vec2(m[1] - pointer)) < 0.5f, c.atPointer);
        menus().CloseContextMenu();
    }
}

TEST_F(ContextMenuTest, DeleteRemovesTheBlockAndClosesTheMenu) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    longPress(move);
    ASSERT_TRUE(menus().isActive);
    press("Managers/BlockContextMenu/Delete");
    // The block is destroyed as frames run, so they have to pass before the count.
    h.frames(3);
    EXPECT_EQ(blocksIn(*env), 0);
    EXPECT_FALSE(menus().isActive);
}

TEST_F(ContextMenuTest, WhileTheMenuIsOpenNoBlockMoves) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    longPress(move);
    ASSERT_TRUE(menus().isActive);
    const glm::vec3 before = move.position();
    // The menu sits where the pointer was, over the block: dragging there moves nothing.
    drag(topLeft(move) + glm::vec2(20, -20), topLeft(move) + glm::vec2(220, -20));
    EXPECT_EQ(move.position(), before);
    // No drag may even begin while a menu is open; an unchanged position alone could also come
    // from a drag that snapped back.
    EXPECT_EQ(manager().CurrentDrag(), nullptr);
    EXPECT_TRUE(menus().isActive);
}

TEST_F(ContextMenuTest, APressOutsideTheMenuClosesIt) {
    Node& move = block("ZR_Ins_MoveForward");
    h.frames(2);
    longPress(move);
    ASSERT_TRUE(menus().isActive);
    click({900, 700});
    EXPECT_FALSE(menus().isActive);
    EXPECT_FALSE(menus().panelCancel->activeSelf());
    EXPECT_FALSE(h.find("Managers/BlockContextMenu")->activeSelf());
    // Closing the menu this way picks none of its entries, so the block is still there.
    EXPECT_EQ(blocksIn(*env), 1);
}

// The menus are scaled with the editor: on a small screen the save/load menu is seen whole and
// keeps the same place in the editor as on the screen the editor is laid out for.
TEST_F(ContextMenuTest, TheSaveLoadMenuFitsScreensOfAnySize) {
    useSavesFolder();
    Node& menu = *h.find("Managers/SaveLoadContextMenu");
    const Node& screen = *h.find("Managers");
    struct Case {
        int width, height;
    } cases[] = {{1280, 720}, {720, 405}, {640, 360}, {1920, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        h.input().screen().width = c.width;
        h.input().screen().height = c.height;
        // The layout needs frames to follow the new screen size; the button is then pressed where
        // it has moved to.
        h.frames(3);
        press("DroneCanvas/SaveLoad");
        ASSERT_TRUE(menu.activeSelf());
        const auto m = worldCorners(menu);
        // At 640 x 360 the expected share of 460/720, about 0.64, makes the menu 230 high. A menu
        // that kept its 460 would be taller than the screen.
        const auto s = worldCorners(screen);
        EXPECT_GE(m[0].x, s[0].x);
        EXPECT_GE(m[0].y, s[0].y);
        EXPECT_LE(m[2].x, s[2].x);
        EXPECT_LE(m[2].y, s[2].y);
        // The same share of the screen's height whatever its size.
        EXPECT_NEAR((m[2].y - m[0].y) / (s[2].y - s[0].y), 460.0f / 720.0f, 0.01f);
        press("Managers/SaveLoadContextMenu/DefaultButtons/Cancel");
        // It has to be closed before the next size, or the next round would not be checking a
        // newly opened menu.
        ASSERT_FALSE(menu.activeSelf());
    }
}

TEST_F(ContextMenuTest, SavingAChildsNameKeepsOnlyItsLettersAndLoadingBringsTheBlocksBack) {
    const std::string folder = useSavesFolder();
    block("ZR_Ins_MoveForward");
    h.frames(2);
    press("DroneCanvas/SaveLoad");
    ASSERT_TRUE(menus().isActive);
    ZR_UI_SaveLoadContextMenu& menu = saveLoad();
    EXPECT_EQ(menu.targetProgrammingEnv(), env->getComponent<ZR_ProgrammingEnv>());
    // The folder was removed beforehand, so its presence shows that opening the menu creates it.
    EXPECT_TRUE(fs::is_directory(folder));
    // The space and the exclamation mark are dropped, which makes the file myprog.ZR.
    menu.fileInputField->text = "my prog!";
    press("Managers/SaveLoadContextMenu/DefaultButtons/Save");
    EXPECT_TRUE(fs::exists(folder + "myprog.ZR"));
    EXPECT_TRUE(menus().isActive); // saving keeps the menu open

    // The list shows it after its template.
    Node* content = menu.itemToggleTemplate->parent();
    // The template stays in the list as child 0, so the number of programs is one less than the
    // number of children.
    ASSERT_EQ(content->childCount(), 2);
    EXPECT_EQ(content->child(0), menu.itemToggleTemplate.get());
    EXPECT_EQ(ZR_Text::GetZRTextInChildren(content->child(1))->text(), "myprog.ZR");

    // Saving again under that name asks first.
    press("Managers/SaveLoadContextMenu/DefaultButtons/Save");
    EXPECT_TRUE(h.find("Managers/SaveLoadContextMenu/ConfirmReplace")->activeSelf());
    EXPECT_FALSE(h.find("Managers/SaveLoadContextMenu/DefaultButtons")->activeSelf());
    press("Managers/SaveLoadContextMenu/ConfirmReplace/No");
    EXPECT_TRUE(h.find("Managers/SaveLoadContextMenu/DefaultButtons")->activeSelf());
    press("Managers/SaveLoadContextMenu/DefaultButtons/Cancel");
    EXPECT_FALSE(menus().isActive);

    env->getComponent<ZR_ProgrammingEnv>()->ClearBlocks();
    // Cleared blocks leave the environment over the next frames; only when it is empty does a
    // block found later prove the load.
    h.frames(2);
    ASSERT_EQ(blocksIn(*env), 0);

    // Picking the entry fills the name with the file's name, extension and all.
    press("DroneCanvas/SaveLoad");
    ASSERT_TRUE(menus().isActive);
    // Emptied first, so that the name checked below can only have come from the picked entry.
    menu.fileInputField->text = "";
    Node* entry = menu.itemToggleTemplate->parent()->child(1);
    entry->getComponent<Toggle>()->setIsOn(true);
    EXPECT_EQ(menu.fileInputField->text, "myprog.ZR");
    // An ending that is already there is not added twice: the path doesn't become myprog.ZR.ZR.
    EXPECT_EQ(menu.GetFullPath(), folder + "myprog.ZR");
    press("Managers/SaveLoadContextMenu/DefaultButtons/Load");
    h.frames(3);
    EXPECT_FALSE(menus().isActive);
    ASSERT_EQ(blocksIn(*env), 1);
    EXPECT_NE(env->child(0)->getComponent<ZR_Block>(), nullptr);
}

TEST_F(ContextMenuTest, ALongProgramNameIsSavedInFullAndListedOnOneLine) {
    const std::string folder = useSavesFolder();
    const std::string name = "squareThenLandOnTheMatAndFlyHome";
    block("ZR_Ins_MoveForward");
    h.frames(2);
    // The menu hasn't been opened yet, so the folder doesn't exist and the stream below could not
    // create its file.
    fs::create_directories(folder);
    std::ofstream(folder + "zigzag.ZR") << "";
    press("DroneCanvas/SaveLoad");
    ZR_UI_SaveLoadContextMenu& menu = saveLoad();
    // Longer than a nickname may be; typed key by key, as a child types it.
    ASSERT_TRUE(menu.fileInputField->typeAndEndEdit(name));
    EXPECT_EQ(menu.fileInputField->text, name);
    press("Managers/SaveLoadContextMenu/DefaultButtons/Save");
    EXPECT_TRUE(fs::exists(folder + name + ".ZR"));

    // The long name shrinks to fit its entry; a short one keeps the list's size.
    Node* content = menu.itemToggleTemplate->parent();
    // The template and two programs.
    ASSERT_EQ(content->childCount(), 3);
    // Starts at 1 to skip the template.
    for (int i = 1; i < 3; ++i) {
        auto* label = content->child(i)->getComponentInChildren<Text>(true);
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->text);
        EXPECT_LE(label->preferredWidth(), rectSize(label->node()).x);
        // The length tells the two entries apart whatever order they are listed in: zigzag.ZR has
        // 9 characters, while the long name has 32 even without its ending.
        const bool isLong = label->text.get().size() > 20;
        // 20 is the list's normal size. The long label must be below it, the short one must not,
        // and neither may shrink under 12.
        EXPECT_EQ(label->fontSize.get() < 20, isLong);
        EXPECT_GE(label->fontSize.get(), 12);
    }
}

TEST_F(ContextMenuTest, DeletingAsksAndListsOnlyZrFilesOfAnyCase) {
    const std::string folder = useSavesFolder();
    fs::create_directories(folder);
    std::ofstream(folder + "one.zr") << "";
    std::ofstream(folder + "two.Zr") << "";
    std::ofstream(folder + "notes.txt") << "";
    press("DroneCanvas/SaveLoad");
    ASSERT_TRUE(menus().isActive);
    ZR_UI_SaveLoadContextMenu& menu = saveLoad();
    // The template, one.zr and two.Zr; notes.txt is left out.
    EXPECT_EQ(menu.itemToggleTemplate->parent()->childCount(), 3);
    menu.fileInputField->text = "missing";
    press("Managers/SaveLoadContextMenu/DefaultButtons/Delete");
    // There is no file of that name, so there is nothing to confirm and the question doesn't come
    // up.
    EXPECT_FALSE(h.find("Managers/SaveLoadContextMenu/ConfirmDelete")->activeSelf());
    menu.fileInputField->text = "two.Zr";
    // "two.Zr" loses its ending and gains ".ZR": on a case-blind disk that is the same file.
    std::ofstream(folder + "two.ZR") << "";
    press("Managers/SaveLoadContextMenu/DefaultButtons/Delete");
    ASSERT_TRUE(h.find("Managers/SaveLoadContextMenu/ConfirmDelete")->activeSelf());
    press("Managers/SaveLoadContextMenu/ConfirmDelete/Yes");
    EXPECT_FALSE(fs::exists(folder + "two.ZR"));
    // Only the named program goes; its neighbour in the folder stays.
    EXPECT_TRUE(fs::exists(folder + "one.zr"));
    EXPECT_TRUE(h.find("Managers/SaveLoadContextMenu/DefaultButtons")->activeSelf());
}

TEST_F(ContextMenuTest, ATypedNameNeverLeavesTheSavesFolder) {
    const std::string folder = useSavesFolder();
    press("DroneCanvas/SaveLoad");
    ASSERT_TRUE(menus().isActive);
    ZR_UI_SaveLoadContextMenu& menu = saveLoad();
    menu.fileInputField->text = "../../etc/x";
    // The slashes are dropped and the dots stay. Without separators the dots are just characters
    // in one file name, so the path can't climb out of the folder.
    EXPECT_EQ(menu.GetFileName(), "....etcx");
    EXPECT_EQ(menu.GetFullPath(), folder + "....etcx.ZR");
    // Letters outside ASCII, digits and the underscore are kept, and only the space goes.
    menu.fileInputField->text = "Ünïcode_1 ok";
    EXPECT_EQ(menu.GetFileName(), "Ünïcode_1ok");
    // A name made of nothing but dropped characters comes out empty.
    menu.fileInputField->text = "!!!";
    EXPECT_EQ(menu.GetFileName(), "");
}

} // namespace
} // namespace avicle::testing
