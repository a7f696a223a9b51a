/*
 * Checks how a line of header markup becomes a working block, and how the source of a new
 * instruction class is written to disk. The first tests call the static markup cutter directly
 * with tables of cases. InspectorAuthoring then swaps the scene inspector's templates for bare
 * nodes, so the structure of a built block can be checked exactly, while InspectorInTheScene keeps
 * the scene's own templates and drags the results about like real blocks. In both, a test sets the
 * inspector's fields first and calls BuildAndInstantiateBlock afterwards, since the build takes
 * its type, markup and input values from them.
 */
#include "EditorFixture.h"

#include "EngineCore/ZR_BlockSection.h"
#include "EngineCore/ZR_Paths.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "editor/ZR_Inspector.h"
#include "editor/ZR_SpotOuterArea.h"
#include "editor/ZR_Text.h"
#include "editor/ZR_UI_BlocksSelectionViewer.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace engine;
using namespace avicle;

namespace {

struct CutCase {
    std::string line;
    std::vector<std::string> pieces;
};

// The first piece is a label even when it is empty, as in "$text", but no empty label is put
// between two adjacent tokens or after a last one. A token runs up to the next space or the next
// $, so "$text," keeps its comma.
TEST(MarkupCutter, CutsLinesIntoLabelsAndTokens) {
    const std::vector<CutCase> cases = {
        {"move $text steps", {"move ", "$text", " steps"}},
        {"$text", {"", "$text"}},
        {"$text $dropdown", {"", "$text", " ", "$dropdown"}},
        {"turn $dropdown", {"turn ", "$dropdown"}},
        {"go $text, now", {"go ", "$text,", " now"}},
        {"a$text$dropdown b", {"a", "$text", "$dropdown", " b"}},
        {"", {""}},
        {"plain words", {"plain words"}},
    };
    for (const CutCase& c : cases) EXPECT_EQ(ZR_Inspector::CutMarkupLine(c.line), c.pieces) << "«" << c.line << "»";
}

struct IndexCase {
    std::string text, value;
    std::vector<int> indexes;
};

// The search goes on behind each match: "aaaa" holds "aa" at 0 and 2 but not at 1, and "aaa" only
// at 0, as a single letter is left. No match, an empty text or a value longer than the text gives
// an empty list.
TEST(MarkupCutter, FindsEveryIndexWithoutOverlapping) {
    const std::vector<IndexCase> cases = {
        {"move $text steps", "$", {5}},
        {"$text $dropdown", "$", {0, 6}},
        {"aaaa", "aa", {0, 2}},
        {"aaa", "aa", {0}},
        {"abcabc", "bc", {1, 4}},
        {"abc", "x", {}},
        {"", "a", {}},
        {"abc", "abcd", {}},
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(ZR_Inspector::AllIndexesOf(c.text, c.value), c.indexes) << "«" << c.text << "» «" << c.value << "»";
}

// Works on the scene's inspector with its templates replaced, so that names and child counts
// depend on the build alone and not on the design of the scene's widgets.
class InspectorAuthoring : public avicle::testing::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        inspector = h.engine().findObjectOfType<ZR_Inspector>();
        // A fatal failure in SetUp makes the test runner skip the test body, so the tests can use
        // the pointer unchecked.
        ASSERT_NE(inspector, nullptr);
        // Bare widget templates: a frame holds a first section whose first child is its header.
        Node& holder = h.root("Templates");
        // The templates hang under an inactive node, which keeps them out of the running scene.
        holder.setActive(false);
        auto frame = [&](const std::string& name) {
            Node& f = h.engine().createNode(name, &holder);
            Node& s = h.engine().createNode("Section", &f);
            h.engine().createNode("Header", &s);
            return &f;
        };
        inspector->SimpleTemplate = frame("Simple");
        inspector->BlockTemplate = frame("Block");
        inspector->TriggerTemplate = frame("Trigger");
        inspector->OperationTemplate = frame("Operation");
        // Unlike the frames above, this one has no children: the header and body of a further
        // section come from the templates that follow.
        inspector->SectionTemplate = &h.engine().createNode("SectionMore", &holder);
        inspector->HeaderMiddleTemplate = &h.engine().createNode("HeaderMiddle", &holder);
        inspector->BodyEndTemplate = &h.engine().createNode("BodyEnd", &holder);
        inspector->BodyMiddleTemplate = &h.engine().createNode("BodyMiddle", &holder);
        inspector->OuterAreaTemplate = &h.engine().createNode("OuterArea", &holder);
        Node& label = h.engine().createNode("Label", &holder);
        // Placeholder content, here and in the dropdown below, lets a test notice a build that
        // fails to overwrite it.
        label.addComponent<Text>()->text = "template";
        inspector->LabelTextTemplate = &label;
        Node& input = h.engine().createNode("Input", &holder);
        input.addComponent<InputField>();
        inspector->InputFieldTemplate = &input;
        Node& drop = h.engine().createNode("Drop", &holder);
        drop.addComponent<Dropdown>()->addOptions({"old one", "old two"});
        inspector->DropdownTemplate = &drop;
    }

    // The marker tells a missing text component from an empty label, which is a valid result for a
    // line starting with a token.
    std::string labelText(Node* n) {
        auto t = ZR_Text::GetZRTextInChildren(n);
        return t ? t->text() : "<no text>";
    }

    ZR_Inspector* inspector = nullptr;
};

// The line is cut into "move ", "$text" and " steps", which become three header children in that
// order. Labels and input values are trimmed on the way, so " 10 " arrives as "10".
TEST_F(InspectorAuthoring, BuildsLabelsAndAnInputFromOneLine) {
    inspector->blockType = BlockTypeEnum::simple;
    inspector->blockHeaderMarkup = "move $text steps";
    inspector->inputValues = {" 10 "};
    Node* b = inspector->BuildAndInstantiateBlock("Walk");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name(), "Block Cst Walk");
    EXPECT_EQ(b->parent(), &h.engine().findObjectOfType<ZR_ProgrammingEnv>()->node());
    EXPECT_FLOAT_EQ(b->localPosition().x, 219.0f);
    EXPECT_FLOAT_EQ(b->localPosition().y, -219.0f);
    // With the bare templates a simple block of one line is just the section its frame brought
    // along; nothing is appended behind it.
    ASSERT_EQ(b->childCount(), 1u);
    Node* header = b->child(0)->child(0);
    ASSERT_EQ(header->childCount(), 3u);
    EXPECT_EQ(labelText(header->child(0)), "move");
    ASSERT_NE(header->child(1)->getComponent<InputField>(), nullptr);
    EXPECT_EQ(header->child(1)->getComponent<InputField>()->text, "10");
    EXPECT_EQ(labelText(header->child(2)), "steps");
    EXPECT_TRUE(h.logged("+ Block created"));
}

// Each markup line makes one section, so two lines and the outer area give three children. Input
// values are used up in token order across the lines: the first goes to $dropdown, the second to
// $text in the next section.
TEST_F(InspectorAuthoring, ALoopGetsBodiesPerSectionAndAnOuterAreaLast) {
    inspector->blockType = BlockTypeEnum::loop;
    inspector->blockHeaderMarkup = "repeat $dropdown\n$text";
    inspector->inputValues = {"up, down ,left", "3"};
    Node* b = inspector->BuildAndInstantiateBlock("Loop");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->childCount(), 3u);
    // The first section keeps the frame's header and gains a middle body; the last one gets the
    // end body. Header at 0 and body at 1 is the order the fixture's header() and body() rely on.
    EXPECT_EQ(b->child(0)->child(1)->name(), "BodyMiddle(Clone)");
    EXPECT_EQ(b->child(1)->child(0)->name(), "HeaderMiddle(Clone)");
    EXPECT_EQ(b->child(1)->child(1)->name(), "BodyEnd(Clone)");
    EXPECT_EQ(b->child(2)->name(), "OuterArea(Clone)");

    Dropdown* d = b->child(0)->child(0)->child(1)->getComponent<Dropdown>();
    ASSERT_NE(d, nullptr);
    // The list is split at the commas and trimmed. Three options, not five, show that the
    // template's two old ones were dropped.
    ASSERT_EQ(d->options.size(), 3u);
    EXPECT_EQ(d->options[0].text, "up");
    EXPECT_EQ(d->options[1].text, "down");
    EXPECT_EQ(d->options[2].text, "left");

    // A line holding only a token starts with an empty label.
    Node* second = b->child(1)->child(0);
    ASSERT_EQ(second->childCount(), 2u);
    EXPECT_EQ(labelText(second->child(0)), "");
    EXPECT_EQ(second->child(1)->getComponent<InputField>()->text, "3");
}

TEST_F(InspectorAuthoring, ResolvesOnlyInstructionClasses) {
    EXPECT_NE(ZR_Inspector::TryGetType("ZR_Ins_BreakLoop"), nullptr);
    // ZR_Inspector is a class that exists, yet it is refused because it is not an instruction; an
    // unknown name gives null as well.
    EXPECT_EQ(ZR_Inspector::TryGetType("ZR_Inspector"), nullptr);
    EXPECT_EQ(ZR_Inspector::TryGetType("ZR_Ins_NoSuchThing"), nullptr);

    Node& target = h.root("Target");
    inspector->TryAddInstructionToBlock("ZR_Ins_NoSuchThing", &target);
    EXPECT_TRUE(h.logged("- Instruction not added"));
    // A refused class leaves the node untouched, with no half-made component on it.
    EXPECT_EQ(target.componentCount(), 0u);
    inspector->TryAddInstructionToBlock("ZR_Ins_BreakLoop", &target);
    EXPECT_TRUE(h.logged("+ Instruction added"));
    EXPECT_NE(target.getComponentByName("ZR_Ins_BreakLoop"), nullptr);
}

// The folder settings live in the scene's components, and ZR_Paths reads and writes them there.
// The paths come back as entered, with the [dataPath] marker not yet replaced.
TEST_F(InspectorAuthoring, FoldersAreReadFromTheInspectorAndTheMenus) {
    inspector->newInstructionPath = "[dataPath]/Zorbel/Scripts/Mine/";
    inspector->newBlockPrefabPath = "Assets/Resources/Mine/";
    EXPECT_EQ(ZR_Paths::NewInstructionPath(), "[dataPath]/Zorbel/Scripts/Mine/");
    EXPECT_EQ(ZR_Paths::NewBlockPrefabPath(), "Assets/Resources/Mine/");
    ZR_Paths::SetNewInstructionPath("[dataPath]/Zorbel/Scripts/Other/");
    EXPECT_EQ(inspector->newInstructionPath, "[dataPath]/Zorbel/Scripts/Other/");
    ZR_UI_ContextMenuManager* menus = h.engine().findObjectOfType<ZR_UI_ContextMenuManager>();
    ASSERT_NE(menus, nullptr);
    menus->savedCodesPath = "[dataPath]/Zorbel/MySaves/";
    EXPECT_EQ(ZR_Paths::SavedCodesPath(), "[dataPath]/Zorbel/MySaves/");
}

TEST_F(InspectorAuthoring, AddsAFinishedBlockToThePalettesLastPanelAFrameLater) {
    inspector->blockType = BlockTypeEnum::simple;
    inspector->blockHeaderMarkup = "hop";
    inspector->inputValues = {};
    Node* b = inspector->BuildAndInstantiateBlock("Hop");
    ASSERT_NE(b, nullptr);
    ZR_UI_BlocksSelectionViewer* viewer = h.engine().findObjectOfType<ZR_UI_BlocksSelectionViewer>();
    ASSERT_NE(viewer, nullptr);
    // The list of panels is refreshed first and checked for being empty, because back() on an
    // empty vector is undefined.
    viewer->UpdateSelectionPanels();
    ASSERT_FALSE(viewer->selectionPanelsList.empty());
    Node& last = viewer->selectionPanelsList.back()->node();
    const std::size_t before = last.childCount();
    inspector->AddBlockToSelectionMenu(b);
    // The block does not join the panel within the call. Code that looks for it there has to let
    // frames pass first.
    EXPECT_EQ(last.childCount(), before);
    h.frames(2);
    ASSERT_EQ(last.childCount(), before + 1);
    // Added at the end, its index is the old child count. It carries the block's own name, without
    // a "(Clone)" suffix.
    EXPECT_EQ(last.child(before)->name(), "Block Cst Hop");
    EXPECT_TRUE(h.logged("+ Block added to selection menu"));
}

// The scene's own widget templates, as a developer designing a new kind of block uses them.
class InspectorInTheScene : public avicle::testing::EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        inspector = h.engine().findObjectOfType<ZR_Inspector>();
        ASSERT_NE(inspector, nullptr);
    }
    static std::string textOf(Node& n) {
        auto t = ZR_Text::GetZRTextInChildren(&n);
        return t ? t->text() : "<no text>";
    }
    ZR_Inspector* inspector = nullptr;
};

// Follows a block from markup to execution: it is built, given an instruction, laid out, dropped
// into a trigger's body and played.
TEST_F(InspectorInTheScene, ABlockBuiltFromMarkupRunsInAStack) {
    inspector->blockType = BlockTypeEnum::simple;
    inspector->blockColor = {0.2f, 0.8f, 0.4f, 1.0f};
    inspector->blockHeaderMarkup = "climb $text metres";
    inspector->inputValues = {"3"};
    Node* built = inspector->BuildAndInstantiateBlock("Climb");
    ASSERT_NE(built, nullptr);
    inspector->TryAddInstructionToBlock("ZR_Ins_MoveUp", built);
    // The sizes and positions used below come from the layout, which needs frames to run after the
    // build.
    h.frames(3);

    // A real block: a laid-out header of a label, an input and a label, then its outer area.
    ASSERT_EQ(built->childCount(), 2u);
    Node& head = header(*built);
    ASSERT_EQ(head.childCount(), 3u);
    EXPECT_EQ(textOf(*head.child(0)), "climb");
    ASSERT_NE(head.child(1)->getComponent<InputField>(), nullptr);
    EXPECT_EQ(head.child(1)->getComponent<InputField>()->text, "3");
    EXPECT_EQ(textOf(*head.child(2)), "metres");
    // The expected header width is 15 in front plus each item's width and 15 behind it, but at
    // least 150. Items of 40, 30 and 50 would give 15 + 55 + 45 + 65 = 180, while three of 20
    // would give 120 and so 150.
    float items = 15.0f;
    for (const auto& item : head.children()) {
        EXPECT_GT(rectSize(*item).x, 0.0f) << item->name();
        items += rectSize(*item).x + 15.0f;
    }
    EXPECT_NEAR(rectSize(head).x, std::max(items, 150.0f), 0.5f);
    EXPECT_NE(built->child(1)->getComponent<ZR_SpotOuterArea>(), nullptr);

    // Dropped under a play trigger, it moves the drone when Play is pressed.
    Node& item = *h.find("Canvas/Palette/Blocks/Content/Events/ZR_Ins_WhenPlayClicked");
    // The built block is already a child of the environment, so the trigger is found by the count
    // taken before the drag and not at a fixed index.
    const std::size_t blocks = env->childCount();
    drag(topLeft(item) + glm::vec2(10, -10), {700, 600});
    ASSERT_EQ(env->childCount(), blocks + 1);
    Node& trigger = *env->child(blocks);
    // The trigger has to be registered with the execution manager, or Play would have no stack of
    // it to run.
    ASSERT_TRUE(runs(trigger));
    h.frames(3);
    dragBlockTo(*built, topLeft(body(trigger)));
    ASSERT_EQ(built->parent(), &body(trigger));
    Node* drone = h.find("Drone");
    ASSERT_NE(drone, nullptr);
    const float before = drone->position().y;
    execution().Play();
    h.frames(5);
    // The height gained equals the 3 given as input value, so the text in the built field really
    // reaches the instruction.
    EXPECT_NEAR(drone->position().y - before, 3.0f, 0.01f);
}

// The second line's input starts empty and is then covered by an operation block, which only works
// if the built field is a proper drop target.
TEST_F(InspectorInTheScene, AnInputBuiltIntoABlockTakesAnOperation) {
    inspector->blockType = BlockTypeEnum::loop;
    inspector->blockHeaderMarkup = "spin $dropdown\nas long as $text";
    inspector->inputValues = {"left, right", ""};
    Node* built = inspector->BuildAndInstantiateBlock("Spin");
    ASSERT_NE(built, nullptr);
    h.frames(3);
    ASSERT_EQ(built->childCount(), 3u);
    EXPECT_NE(built->child(2)->getComponent<ZR_SpotOuterArea>(), nullptr);
    Dropdown* choice = header(*built).child(1)->getComponent<Dropdown>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->options.size(), 2u);
    EXPECT_EQ(choice->selectedText(), "left");
    // Both sections have a body a block can be dropped into; the second's input takes an operation.
    Node& move = block("ZR_Ins_MoveForward", nullptr, {40, -600});
    h.frames(3);
    dragBlockTo(move, topLeft(body(*built, 1)));
    EXPECT_EQ(move.parent(), &body(*built, 1));
    // Child 0 is the label "as long as", child 1 the input. The reference is taken before the
    // drop, since the operation joins the same header and may shift the indexes.
    Node& input = *header(*built, 1).child(1);
    ASSERT_NE(input.getComponent<InputField>(), nullptr);
    Node& sum = block("ZR_Op_Sum", nullptr, {400, -600});
    h.frames(3);
    dragBlockTo(sum, topLeft(input));
    EXPECT_EQ(sum.parent(), &header(*built, 1));
    // The operation takes the input's place in the header; the input itself is switched off rather
    // than destroyed, so it can still be asked here.
    EXPECT_FALSE(input.activeSelf());
}

// The scene's simple template gives a block an outer area even with one line. A second line's
// section therefore has to go in front of it, giving section, section, outer area.
TEST_F(InspectorInTheScene, TheOuterAreaStaysLastBelowASimpleBlocksSecondLine) {
    inspector->blockType = BlockTypeEnum::simple;
    inspector->blockHeaderMarkup = "fly\nthen land";
    inspector->inputValues = {};
    Node* built = inspector->BuildAndInstantiateBlock("FlyAndLand");
    ASSERT_NE(built, nullptr);
    h.frames(2);
    ASSERT_EQ(built->childCount(), 3u);
    ASSERT_NE(built->child(1)->getComponent<ZR_BlockSection>(), nullptr);
    EXPECT_EQ(textOf(*header(*built, 1).child(0)), "then land");
    EXPECT_NE(built->child(2)->getComponent<ZR_SpotOuterArea>(), nullptr);
    // The second line sits below the first.
    EXPECT_LT(built->child(1)->position().y, built->child(0)->position().y);
}

// Reads the bytes unchanged, without line end conversion. A file that can't be opened gives an
// empty string, not an error, so callers comparing two files have to rule out that both are empty.
std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(InspectorAuthoring, WritesANewInstructionFromTheTemplateOnce) {
    namespace fs = std::filesystem;
    const fs::path data = Application::dataPath();
    const fs::path placed = data / "Zorbel/Scripts/EditorScripts/InstructionScriptTemplate.txt";
    // The test is about the first use, so it means something only while the data folder has no
    // template yet.
    ASSERT_FALSE(fs::exists(placed));

    // A fresh game has no template in its data folder: it puts the one it carries there, the
    // source tree's as the build took it in, and writes the new source from it.
    EXPECT_EQ(inspector->CreateInstructionScript("Hop"), "ZR_Cst_Hop");
    EXPECT_TRUE(h.logged("+ Start creating instruction"));
    EXPECT_EQ(h.errorCount(), 0);
    const std::string shipped = readAll(AVICLE_INSTRUCTION_TEMPLATE);
    // Without this check a missing template and a missing copy would compare as equal below.
    ASSERT_FALSE(shipped.empty());
    EXPECT_EQ(readAll(placed), shipped);
    const fs::path written = data / "Zorbel/Scripts/EngineCore/Instruction/BlockInstructions/Custom/ZR_Cst_Hop.cpp";
    const std::string source = readAll(written);
    EXPECT_NE(source.find("class ZR_Cst_Hop : public ZR_InstructionBase"), std::string::npos) << source;
    EXPECT_NE(source.find("ENGINE_COMPONENT(ZR_Cst_Hop)"), std::string::npos);
    // No placeholder may be left over: each one has to be replaced by the class name.
    EXPECT_EQ(source.find("[instructionName]"), std::string::npos);

    // A second time nothing is written over it.
    { std::ofstream(written, std::ios::binary) << "mine"; }
    // The log keeps earlier lines, so the message must be absent now for its presence after the
    // second call to prove anything. That call still returns the class name, though it writes
    // nothing.
    EXPECT_FALSE(h.logged("- Instruction already exists"));
    EXPECT_EQ(inspector->CreateInstructionScript("Hop"), "ZR_Cst_Hop");
    EXPECT_TRUE(h.logged("- Instruction already exists"));
    EXPECT_EQ(readAll(written), "mine");
}

TEST_F(InspectorAuthoring, ANewInstructionStaysInTheScriptsFolder) {
    namespace fs = std::filesystem;
    const fs::path data = Application::dataPath();
    // A one-line template is put in place beforehand, so the file written at the end of the test
    // can be compared in full.
    fs::create_directories(data / "Zorbel/Scripts/EditorScripts");
    { std::ofstream(data / "Zorbel/Scripts/EditorScripts/InstructionScriptTemplate.txt") << "[instructionName]\n"; }

    // A name is never a path.
    EXPECT_EQ(inspector->CreateInstructionScript("../../Evil"), "ZR_Cst_../../Evil");
    EXPECT_FALSE(fs::exists(data / "Zorbel/Scripts/EngineCore/Instruction/ZR_Cst_.."));
    // The refusal comes before any folder is made: even the default target folder is missing
    // afterwards.
    EXPECT_FALSE(fs::exists(data / "Zorbel/Scripts/EngineCore/Instruction/BlockInstructions/Custom"));
    // Nor does the folder setting lead out of the scripts.
    inspector->newInstructionPath = "[dataPath]/Zorbel/Scripts/../../Elsewhere/";
    // Taken from the data folder, Zorbel/Scripts/../../Elsewhere climbs two levels and ends at
    // Elsewhere, outside the scripts, so neither the file nor the folder may appear.
    inspector->CreateInstructionScript("Fine");
    EXPECT_FALSE(fs::exists(data / "Elsewhere/ZR_Cst_Fine.cpp"));
    EXPECT_FALSE(fs::exists(data / "Elsewhere"));
    // The counterpart: another folder is accepted as long as it lies within the scripts. The
    // template's line comes out with the name filled in and one more line break.
    inspector->newInstructionPath = "[dataPath]/Zorbel/Scripts/Mine/";
    inspector->CreateInstructionScript("Fine");
    EXPECT_EQ(readAll(data / "Zorbel/Scripts/Mine/ZR_Cst_Fine.cpp"), "ZR_Cst_Fine\n\n");
}

} // namespace
