/*
 * Checks how block programs are turned into text and back, on two levels. The plain tests hand
 * records and strings straight to the readers and writers and compare values, while the fixture
 * tests build blocks as nodes in a scene, save them, clear the environment, load the text and
 * compare names, inputs, stacks and the drone's flight. A load may leave nested blocks pending for
 * later frames, so a test has to step frames until none are pending before it looks at the result.
 * The last test runs the same load in both restore modes and compares dumps of everything it left
 * behind.
 */
#include "BlockFixture.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_BlockXML.h"
#include "EngineCore/ZR_BlockXMLUtils.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/ZR_DragOperation.h"
#include "editor/ZR_LastProgramKeeper.h"
#include "editor/ZR_SpotBlockInput.h"
#include "editor/ZR_Text.h"
#include "platform/core/FieldAccess.h"
#include "platform/ui/Dropdown.h"

#include <bit>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

using namespace engine;
using namespace avicle;
using avicle::testing::BlockFixture;

namespace {

// Reads in binary, so line breaks reach the comparison as they stand on disk. A file that can't be
// opened also gives an empty string, so a test expecting an empty file has to check separately
// that the file exists.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the text can be read back right after the call.
void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Adds saving, loading and reading back of programs to the block building of the base fixture. The
// tests compare blocks by node name and by header text instead of by pointer, because a load makes
// new nodes. References to blocks taken before a clear or a scene change must not be used after
// it.
class Storage : public BlockFixture {
protected:
    // Blocks are named after their template, as the editor names them.
    Node& make(const std::string& cls, Node* parent = nullptr) { return block(cls, parent, cls); }
    // The dropped operation gets its template's name because inputs() reports an operation by its
    // node name, for example "[ZR_Op_Sum]".
    Node& drop(Node& host, int input, const std::string& cls) {
        Node& op = dropOperation(host, input, cls);
        op.setName(cls);
        return op;
    }
    // Works on the first drop-down found in the header. A text that is none of the options leaves
    // the choice as it was without failing, so tests that depend on the choice assert it
    // afterwards. Without any drop-down the failure ends this helper but not the calling test.
    void choose(Node& b, const std::string& option) {
        for (const auto& item : header(b).children())
            if (auto* d = item->getComponent<Dropdown>()) {
                // The option is found by its text and set by its index, since the drop-down's
                // value is an index. The loop doesn't stop at a match, so of two options with
                // equal text the later one stays chosen.
                for (std::size_t i = 0; i < d->options.size(); ++i)
                    if (d->options[i].text == option) d->setValue(static_cast<int>(i));
                return;
            }
        FAIL() << "no drop-down on " << b.name();
    }
    // A variable block's name is the text of the first item in its header, and the same text comes
    // back as the first entry of inputs().
    void nameVariable(Node& variable, const std::string& name) {
        ZR_Text::GetZRText(header(variable).child(0))->setText(name);
    }
    ZR_ProgrammingEnv* environment() { return env->getComponent<ZR_ProgrammingEnv>(); }
    // Gives the same text that SaveCode puts in a file, which the failed-save test checks, so most
    // tests can do without a file.
    std::string save() { return ZR_BlocksSerializer::ProgramText(environment()); }
    // Loads and steps frames until every nested block is back.
    void load(const std::string& text) {
        // Loading adds to what is already in the environment and clears nothing, so a test that
        // wants just the loaded program calls clear() first.
        ZR_BlocksSerializer::LoadText(text, environment());
        settle();
    }
    // Steps frames while restores are pending, at most 100, so that a restore that never finishes
    // fails the expectation below instead of hanging the test run.
    void settle() {
        for (int i = 0; i < 100 && ZR_BlocksSerializer::PendingRestores() > 0; ++i)
            h.frame();
        EXPECT_EQ(ZR_BlocksSerializer::PendingRestores(), 0);
        // These frames run even if nothing was pending, so a newly loaded block has been through
        // some updates before the test looks at it.
        h.frames(3);
    }
    // A block marked for destruction stays in the tree until the end of a frame, as the delete
    // test below shows, so one frame is stepped before anything is counted or loaded.
    void clear() {
        environment()->ClearBlocks();
        h.frame();
    }
    // The environment's list is refreshed first, because it doesn't follow blocks added since it
    // was last built. The nodes come in list order, which tests index into: [0] is the first
    // top-level block of the program.
    std::vector<Node*> loose() {
        environment()->UpdateBlocksList();
        std::vector<Node*> out;
        for (const auto& b : environment()->BlocksList())
            out.push_back(b->Transform());
        return out;
    }
    // Looks at direct children and doesn't go into nested bodies. Inactive children and nodes
    // without a block component are left out, so the result holds just the blocks a stack or body
    // shows.
    std::vector<std::string> names(Node& parent) {
        std::vector<std::string> out;
        for (const auto& c : parent.children())
            if (c->activeSelf() && c->getComponent<I_ZR_Block>()) out.push_back(c->name());
        return out;
    }
    // The texts of a header's active inputs, operations shown as their names.
    std::vector<std::string> inputs(Node& b, int section = 0) {
        // The block test comes before the input test, so an operation sitting in an input is
        // listed by name and isn't asked for a text. An And holding an Equal first and a typed 1
        // second gives {"[ZR_Op_Equal]", "1"}.
        std::vector<std::string> out;
        for (const auto& item : header(b, section).children()) {
            // Inactive items are skipped so that the list holds what the header shows at the
            // moment.
            if (!item->activeSelf()) continue;
            if (item->getComponent<I_ZR_Block>())
                out.push_back("[" + item->name() + "]");
            else if (auto* in = item->getComponent<I_ZR_BlockSectionHeaderInput>())
                out.push_back(in->StringValue());
        }
        return out;
    }
    // Here n counts operations from 0 and passes over plain inputs, so the operation in a second
    // input is still number 0 if the first input holds a typed value. The counter goes up just for
    // active blocks, because the conditions before it short-circuit.
    Node& operationIn(Node& b, int n) {
        int seen = 0;
        for (const auto& item : header(b).children())
            if (item->activeSelf() && item->getComponent<I_ZR_Block>() && seen++ == n) return *item;
        // FAIL() can't be used in a function that returns a value, so the failure is recorded and
        // the block itself is returned to keep the reference valid.
        ADD_FAILURE() << "no operation " << n << " on " << b.name();
        return b;
    }
    // Puts the drone back to the same place and rotation before playing, so that the end positions
    // of two runs can be compared directly. The start is at height 1, which a caller measuring the
    // distance flown has to subtract.
    glm::vec3 run() {
        drone->setPosition({0.0f, 1.0f, 0.0f});
        drone->setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        play();
        h.frames(5);
        stop();
        h.frame();
        return drone->position();
    }

    // A program with nested bodies, operations nested in inputs, drop-downs and a variable.
    void buildProgram() {
        Node& t = make("ZR_Ins_WhenPlayClicked");
        // A trigger built by hand has to be entered in the execution manager with its target.
        // After a load no test does this, so the stack counts they check come from the load
        // itself.
        manager().AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(), drone->getComponent<ZR_TargetObject>());
        Node& repeat = make("ZR_Ins_Repeat", &body(t));
        type(repeat, 0, "2");
        Node& move = make("ZR_Ins_MoveForward", &body(repeat));
        type(move, 0, "1.5");
        Node& turn = make("ZR_Ins_TurnDirection", &body(repeat));
        choose(turn, "Left");
        // The condition nests operations two deep, And(Equal(3, 3), 1), and the body's move takes
        // Sum(2, 0.5) as its distance. Together with the trigger that makes four levels of blocks,
        // the number the frame counts in the last test rest on.
        Node& cond = make("ZR_Ins_If", &body(t));
        Node& both = drop(cond, 0, "ZR_Op_And");
        Node& same = drop(both, 0, "ZR_Op_Equal");
        type(same, 0, "3");
        type(same, 1, "3");
        type(both, 1, "1");
        Node& up = make("ZR_Ins_MoveUp", &body(cond));
        Node& sum = drop(up, 0, "ZR_Op_Sum");
        type(sum, 0, "2");
        type(sum, 1, "0.5");
        // Made without a parent, so it is a second top-level block beside the trigger, and loose()
        // gives it at index 1.
        Node& variable = make("ZR_Op_Variable");
        variable.setLocalPosition({300.0f, -40.0f, 0.0f});
        nameVariable(variable, "score");
        h.frame();
        release();
        h.frame();
    }
};

} // namespace

// Reading splits at commas and takes the first three parts, with 0 for a part that is missing or
// isn't a finite float. So "(1,5, x, 7, 9)" gives 1, 5 and 0, because a decimal comma separates
// like any other and x is no number. 1e39 is beyond the float range and becomes 0 as well.
TEST(BlockXMLUtils, NumbersReadAndWriteTheSameOnEveryDevice) {
    struct Case {
        const char* text;
        glm::vec3 v;
    } reads[] = {
        {"(120.50, -36.00, 0.00)", {120.5f, -36.0f, 0.0f}},
        {"((1.5,2,3))", {1.5f, 2.0f, 3.0f}},
        {"  (1, 2)\n", {1.0f, 2.0f, 0.0f}},
        {"(1,5, x, 7, 9)", {1.0f, 5.0f, 0.0f}},
        {"(1e3, -0.25, 2,5)", {1000.0f, -0.25f, 2.0f}},
        {"(1e39, nan, inf)", {0.0f, 0.0f, 0.0f}},
        {"", {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : reads) {
        SCOPED_TRACE(c.text);
        const glm::vec3 v = ZR_BlockXMLUtils::StringToVector3(c.text);
        EXPECT_EQ(v, c.v);
    }
    EXPECT_FLOAT_EQ(ZR_BlockXMLUtils::StringToFloat(" 3.5\t"), 3.5f);
    // A comma is neither a decimal sign nor a digit group here, so the whole text is refused and
    // gives 0, not 3.5 or 35.
    EXPECT_FLOAT_EQ(ZR_BlockXMLUtils::StringToFloat("3,5"), 0.0f);

    // Writing rounds the stored float to two decimals, not the literal. 12.345f lies just above
    // 12.345 and gives 12.35, while 2.675f and 1.005f lie just below theirs and give 2.67 and
    // 1.00. A small negative that rounds to zero is written without its minus sign.
    struct Write {
        glm::vec3 v;
        const char* text;
    } writes[] = {
        {{120.5f, -36.0f, 0.0f}, "(120.50, -36.00, 0.00)"},
        {{12.345f, -6.789f, 4.0f}, "(12.35, -6.79, 4.00)"},
        {{2.675f, 1.005f, -0.001f}, "(2.67, 1.00, 0.00)"},
        {{1234567.0f, -0.996f, 0.004f}, "(1234567.00, -1.00, 0.00)"},
    };
    for (const Write& w : writes)
        EXPECT_EQ(ZR_BlockXMLUtils::Vector3ToString(w.v), w.text);
}

// An absent value is written as a self-closed element and an empty text as an open and close pair,
// so the two can be told apart in the file. The expected string also fixes the indentation and the
// order of the elements.
TEST(BlocksSerializer, WritesTheElementIndentedWithAbsentAndEmptyValues) {
    ZR_SerializableBlock up;
    up.blockName = "ZR_Ins_MoveUp";
    up.position = {20.0f, -50.0f, 0.0f};
    // The value holds the markup characters < and &, which have to be escaped, and quotes, which
    // are written as they are inside an element's text.
    up.sections.push_back({{}, {ZR_SerializableInput{false, "1 < 2 & \"3\"", nullptr}}});
    ZR_SerializableBlock negation;
    negation.blockName = "ZR_Op_Not";
    negation.sections.push_back({{}, {ZR_SerializableInput{false, "", nullptr}}});
    ZR_SerializableBlock cond;
    cond.blockName = "ZR_Ins_If";
    cond.position = {120.5f, -36.0f, 0.0f};
    // Both the child block and the operation are copied into the parent record, so later changes
    // to up or negation would not reach cond. An operation input carries no value of its own,
    // hence the nullopt.
    cond.sections.push_back(
        {{up}, {ZR_SerializableInput{true, std::nullopt, std::make_shared<ZR_SerializableBlock>(negation)}}});

    EXPECT_EQ(ZR_BlocksSerializer::SerializableToXML(cond), R"(<Block>
  <blockName>ZR_Ins_If</blockName>
  <position>(120.50, -36.00, 0.00)</position>
  <isVariable>false</isVariable>
  <varName />
  <sections>
    <Section>
      <childBlocks>
        <Block>
          <blockName>ZR_Ins_MoveUp</blockName>
          <position>(20.00, -50.00, 0.00)</position>
          <isVariable>false</isVariable>
          <varName />
          <sections>
            <Section>
              <childBlocks />
              <inputs>
                <Input>
                  <isOperation>false</isOperation>
                  <value>1 &lt; 2 &amp; "3"</value>
                </Input>
              </inputs>
            </Section>
          </sections>
        </Block>
      </childBlocks>
      <inputs>
        <Input>
          <isOperation>true</isOperation>
          <value />
          <operation>
            <Block>
              <blockName>ZR_Op_Not</blockName>
              <position>(0.00, 0.00, 0.00)</position>
              <isVariable>false</isVariable>
              <varName />
              <sections>
                <Section>
                  <childBlocks />
                  <inputs>
                    <Input>
                      <isOperation>false</isOperation>
                      <value></value>
                    </Input>
                  </inputs>
                </Section>
              </sections>
            </Block>
          </operation>
        </Input>
      </inputs>
    </Section>
  </sections>
</Block>)");

    // And back, the text of every value as it was.
    auto back = ZR_BlocksSerializer::XMLToSerializable(ZR_BlocksSerializer::SerializableToXML(cond));
    // The checks before each access are asserts because the lines after them dereference the
    // record or index its vectors.
    ASSERT_TRUE(back);
    ASSERT_EQ(back->sections.size(), 1u);
    ASSERT_EQ(back->sections[0].childBlocks.size(), 1u);
    EXPECT_EQ(back->sections[0].childBlocks[0].sections[0].inputs[0].value, "1 < 2 & \"3\"");
    ASSERT_TRUE(back->sections[0].inputs[0].operation);
    EXPECT_EQ(back->sections[0].inputs[0].operation->blockName, "ZR_Op_Not");
    EXPECT_EQ(back->sections[0].inputs[0].operation->sections[0].inputs[0].value, "");
    EXPECT_EQ(back->position, glm::vec3(120.5f, -36.0f, 0.0f));
}

// A # that belongs to a reference such as &#35; doesn't split, and the blanks around a piece are
// trimmed. Blank stretches between separators give no piece, and neither does the lone x. The
// pieces are views, so the text that was split has to outlive them.
TEST(BlocksSerializer, SplitsAtSeparatorsButNotAtCharacterReferences) {
    const auto pieces = ZR_BlocksSerializer::SplitPieces("  <A/>\n#\n<B>&#35;</B>\r\n#\r\n#\nx#\n\n#  <C/>  ");
    EXPECT_EQ(pieces, (std::vector<std::string_view>{"<A/>", "<B>&#35;</B>", "<C/>"}));
    EXPECT_TRUE(ZR_BlocksSerializer::SplitPieces("").empty());
}

// A hand-edited file: children in any order, unknown ones among them, some missing, some twice
// (the first counts), texts with references and blanks.
TEST(BlocksSerializer, ReadsTheFirstChildOfEachNameWhereverItStands) {
    const auto record = ZR_BlocksSerializer::XMLToSerializable(
        "<Block><note>x</note><sections><Section><inputs><Input><value> a &amp; b </value><isOperation>false"
        "</isOperation><value>second</value></Input><Input><isOperation>true</isOperation><operation><other/>"
        "<Block><blockName>ZR_Op_Not</blockName></Block><Block><blockName>ZR_Op_And</blockName></Block>"
        "</operation></Input><Input/></inputs><childBlocks><Block><isVariable>true</isVariable><varName>"
        "score</varName></Block></childBlocks></Section><Other/><Section/></sections><position>(1.5, -2)"
        "</position><isVariable>True</isVariable><blockName>ZR_Ins_If</blockName><blockName>ZR_Ins_Wait"
        "</blockName><sections><Section/></sections></Block>");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->blockName, "ZR_Ins_If");
    EXPECT_EQ(record->position, glm::vec3(1.5f, -2.0f, 0.0f));
    // The flag was written "True", and this reads as false: the spelling that counts is lower
    // case, as in the child block further in. Its varName is missing and reads as an empty text.
    EXPECT_FALSE(record->isVariable);
    EXPECT_EQ(record->varName, "");
    // Two sections remain: the unknown element between them is passed over, and the second
    // sections element is ignored as a whole rather than added to the first.
    ASSERT_EQ(record->sections.size(), 2u);
    const ZR_SerializableSection& s = record->sections[0];
    ASSERT_EQ(s.inputs.size(), 3u);
    EXPECT_FALSE(s.inputs[0].isOperation);
    // The reference is resolved but the blanks at both ends stay, since they may be part of what
    // the user typed. The second value element doesn't count.
    EXPECT_EQ(s.inputs[0].value, " a & b ");
    EXPECT_TRUE(s.inputs[1].isOperation);
    ASSERT_TRUE(s.inputs[1].operation);
    // Inside the operation the unknown element is skipped, and the first of the two blocks is
    // taken.
    EXPECT_EQ(s.inputs[1].operation->blockName, "ZR_Op_Not");
    // An Input element without children reads as a plain input with an empty text, so here a
    // missing value becomes present and empty, not absent.
    EXPECT_FALSE(s.inputs[2].isOperation);
    EXPECT_EQ(s.inputs[2].value, "");
    ASSERT_EQ(s.childBlocks.size(), 1u);
    EXPECT_TRUE(s.childBlocks[0].isVariable);
    EXPECT_EQ(s.childBlocks[0].varName, "score");
    EXPECT_EQ(s.childBlocks[0].blockName, "");
    EXPECT_TRUE(record->sections[1].inputs.empty());
    EXPECT_TRUE(record->sections[1].childBlocks.empty());
}

// The refused pieces are an unclosed element, two elements side by side, a root of another name,
// text without markup and an element cut off in the middle. None of them gives a partial record.
TEST(BlocksSerializer, ReadsOnlyOneWellFormedBlockElementPerPiece) {
    const char* bad[] = {"<Block><blockName>x</blockName>", "<Block/><Block/>", "<Other/>", "plain words",
                         "<Block><sections><Section><childBlocks>" /* cut off */};
    for (const char* text : bad)
        EXPECT_FALSE(ZR_BlocksSerializer::XMLToSerializable(text)) << text;
    // Nesting deeper than any program builds is refused, not followed down the stack.
    std::string deep;
    // The text is well formed, so its depth of 5000 is what makes it fail. A reader that called
    // itself for each level without a limit could run out of stack here.
    for (int i = 0; i < 5000; ++i)
        deep += "<Block><sections><Section><childBlocks>";
    for (int i = 0; i < 5000; ++i)
        deep += "</childBlocks></Section></sections></Block>";
    EXPECT_FALSE(ZR_BlocksSerializer::XMLToSerializable(deep));
    // A comment in front of the root element is allowed, since the piece still holds one Block.
    EXPECT_TRUE(ZR_BlocksSerializer::XMLToSerializable("<!-- a note --><Block/>"));
}

namespace {

// A block holding blocks down to `levels` levels, bodies and operations taking turns.
std::string nested(int levels) {
    // Gives levels + 1 Block elements, as the innermost one named "last" comes on top. With 2
    // levels that is a block whose body holds a block whose input holds "last". The tests use it
    // to stand exactly at the depth limit and one past it.
    std::string open, close;
    for (int i = 0; i < levels; ++i) {
        const bool body = i % 2 == 0;
        open += body ? "<Block><sections><Section><childBlocks>"
                     : "<Block><sections><Section><inputs><Input><isOperation>true</isOperation><operation>";
        // Each new closing part goes in front of the earlier ones, so the level opened last is
        // closed first.
        close = (body ? "</childBlocks></Section></sections></Block>"
                      : "</operation></Input></inputs></Section></sections></Block>") +
                close;
    }
    return open + "<Block><blockName>last</blockName></Block>" + close;
}

} // namespace

// A program file is read straight from its text; anything that reading is not sure of goes to a
// document. Either way the record is the document's, to the bit.
TEST(BlocksSerializer, TheDirectReaderGivesWhatTheDocumentGives) {
    // The typed text contains things that look like references, such as &#35; and &amp;. They must
    // come back as those same characters, so the writer has to escape their ampersands and the
    // reader must resolve them just once.
    ZR_SerializableBlock move;
    move.blockName = "ZR_Ins_MoveForward";
    move.position = {20.0f, -40.0f, 0.0f};
    move.sections.push_back(
        {{}, {ZR_SerializableInput{false, "1 < 2 & \"3\" 'x' > # &#35; &amp;", nullptr}}});
    // One input of blanks and one that is empty: a reader that trimmed texts or dropped blank ones
    // would make these two alike.
    ZR_SerializableBlock sum;
    sum.blockName = "ZR_Op_Sum";
    sum.sections.push_back(
        {{}, {ZR_SerializableInput{false, "  ", nullptr}, ZR_SerializableInput{false, "", nullptr}}});
    ZR_SerializableBlock both;
    both.blockName = "ZR_Op_And";
    both.sections.push_back(
        {{},
         {ZR_SerializableInput{true, std::nullopt, std::make_shared<ZR_SerializableBlock>(sum)},
          ZR_SerializableInput{false, "two\nlines\tand é → 😀", nullptr}}});
    // The name contains the character that separates blocks in a file, and the position has more
    // decimals than the file keeps. That is why the end of this test compares texts and not
    // positions.
    ZR_SerializableBlock variable;
    variable.blockName = "ZR_Op_Variable";
    variable.position = {-0.004f, 12345.678f, 9.0f};
    variable.isVariable = true;
    variable.varName = "sc#re";
    variable.sections.push_back({});
    ZR_SerializableBlock trigger;
    trigger.blockName = "ZR_Ins_WhenPlayClicked";
    trigger.position = {120.5f, -36.0f, 0.25f};
    trigger.sections.push_back(
        {{move, variable},
         {ZR_SerializableInput{true, std::nullopt, std::make_shared<ZR_SerializableBlock>(both)}}});
    const std::string written = ZR_BlocksSerializer::SerializableToXML(trigger);
    // Built from move because none of its texts holds a line break, so the carriage returns land
    // between elements only. A carriage return inside a text is a case for the document, and the
    // list below has one.
    std::string crlf;
    for (char c : ZR_BlocksSerializer::SerializableToXML(move))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    // The flag tells whether the direct reader must give a record, not whether the text is valid.
    // Many of the false cases are read by the document without trouble.
    struct Case {
        std::string text;
        bool direct; // read without a document
    } cases[] = {
        {written, true},
        {crlf, true},
        {"<Block/>", true},
        {"<Block ><blockName >A</blockName ><varName/><varName2/></Block>", false},
        {"<Block ><blockName >A</blockName ><varName/></Block >", true},
        {"<Block><sections><Section><inputs><Input><value>v</value><operation><Block><blockName>ZR_Op_Not</"
         "blockName>"
         "</Block></operation><isOperation>true</isOperation></Input><Input><operation><Block/></operation></"
         "Input>"
         "</inputs><childBlocks/></Section><Section/></sections><position>( 7 , 8 "
         ")</position><blockName>B</blockName>"
         "</Block>",
         true},
        {"<Block><blockName>&#233;&#x1F600;&#0065;&#x41;&lt;&gt;&amp;&apos;&quot;</blockName></Block>", true},
        {"<Block><position>(1e3, -0.25, 2,5)</position></Block>", true},
        {"<Block><position>(-0.00, 0.10, 33.333)</position></Block>", true},
        {"<Block><position>(+1.5, .5, 5.)</position></Block>", true},
        {"<Block><isVariable>true </isVariable><varName>x</varName></Block>", true},
        {nested(ZR_BlockXML::kMaxDepth), true},
        // What only a document reads as the game means it.
        {"<!-- a note --><Block/>", false},
        {"<?xml version=\"1.0\"?>\n<Block><blockName>A</blockName></Block>", false},
        {"\xEF\xBB\xBF<Block><blockName>A</blockName></Block>", false},
        {"<Block id=\"1\"><blockName>A</blockName></Block>", false},
        {"<Block><note>x</note><blockName>A</blockName></Block>", false},
        {"<Block><blockName>A</blockName><blockName>B</blockName></Block>", false},
        {"<Block><blockName><![CDATA[a<b]]></blockName></Block>", false},
        {"<Block><blockName>a\r\nb\rc</blockName></Block>", false},
        {"<Block><blockName>a &nbsp; b &#; &#X41; &#xD800; &#1114112;</blockName></Block>", false},
        {"<Block><blockName>a<x/>b</blockName></Block>", false},
        {"<Block>words<blockName>A</blockName></Block>", false},
        {"<Block><sections><Section><inputs><Input><isOperation>true</isOperation><operation><Block/><Block/>"
         "</operation></Input></inputs></Section></sections></Block>",
         false},
        {std::string("<Block><blockName>a\0b</blockName></Block>", 39), false},
        // What nobody reads.
        {"<Block><blockName>x</blockName>", false},
        {"<Block></Blocks>", false},
        {"<Block><blockName>x</blockname></Block>", false},
        {"<Block/><Block/>", false},
        {"<Other/>", false},
        {nested(ZR_BlockXML::kMaxDepth + 1), false},
    };
    // Runs three readers on each text: the document, the direct reader and the public entry. The
    // direct one may decline, but if it gives a record, that has to be identical to the
    // document's. The public entry has to agree with the document in every case, including in what
    // it refuses.
    for (const Case& c : cases) {
        // The trace is cut to 200 characters because the nested cases are very long.
        SCOPED_TRACE(c.text.substr(0, 200));
        const auto document = ZR_BlockXML::TextToBlock(c.text);
        const auto direct = ZR_BlockXML::PlainTextToBlock(c.text);
        EXPECT_EQ(direct.has_value(), c.direct);
        if (direct) {
            // Fails if the direct reader accepts a text that the document refuses, which would let
            // a damaged piece into a program.
            ASSERT_TRUE(document);
            EXPECT_TRUE(Identical(*direct, *document));
        }
        const auto read = ZR_BlocksSerializer::XMLToSerializable(c.text);
        ASSERT_EQ(read.has_value(), document.has_value());
        if (read) {
            EXPECT_TRUE(Identical(*read, *document));
        }
    }
    // The written element reads back as the record it was written from.
    const auto back = ZR_BlockXML::PlainTextToBlock(written);
    // The cases above compare two readers with each other, so a mistake made by both would pass.
    // These lines compare with the record the text was written from.
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sections[0].childBlocks[0].sections[0].inputs[0].value, move.sections[0].inputs[0].value);
    EXPECT_EQ(back->sections[0].childBlocks[1].varName, "sc#re");
    EXPECT_EQ(back->sections[0].inputs[0].operation->sections[0].inputs[1].value, "two\nlines\tand é → 😀");
    EXPECT_EQ(
        back->sections[0].inputs[0].operation->sections[0].inputs[0].operation->sections[0].inputs[0].value,
        "  ");
}

// Positions as the game writes them are read without the general number reader, to the same bits.
TEST(BlockXMLUtils, PositionsReadDirectlyAsTheNumberReaderReadsThem) {
    // Compares bit patterns and not values, so 0.0 and -0.0 count as different, which == would let
    // through.
    const auto same = [](const std::string& text) {
        float expected = 0.0f;
        ZR_Number::TryParse(text, expected);
        return std::bit_cast<std::uint32_t>(ZR_BlockXMLUtils::StringToFloat(text)) ==
               std::bit_cast<std::uint32_t>(expected);
    };
    int differ = 0;
    char buf[64];
    // Covers 8 numbers of decimals with 6019 values each, from -4110000 up to about 4.11 million.
    // The steps of 997 and the factor 1.37 vary the digits. For the first value and two decimals
    // the text is "-4110000.00".
    for (int decimals = 0; decimals <= 7; ++decimals)
        for (long long n = -3000000; n <= 3000000; n += 997) {
            const double v = static_cast<double>(n) * 1.37;
            std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
            // Differences are counted, so a broken reader gives one failure instead of thousands.
            if (!same(buf)) ++differ;
        }
    EXPECT_EQ(differ, 0);
    // These sit on the edges of a direct reading: 16777217 is the first whole number a float can't
    // hold, others have more digits than a double keeps exactly, and the rest are signs, exponents
    // and malformed texts on which both readers must still agree.
    for (const char* text :
         {"-0", "-0.00", "0.1", "0.30", "16777217", "16777217.5", "999999999999999", "99999999999999.9",
          "1234567890123456", "0000012.50", "340282350000000000000000000000000000000", "1e3", "-", ".",
          "1.2.3", "--1", "+2.5", "1,5", "12a"})
        EXPECT_TRUE(same(text)) << text;
}

// Saves, clears and loads, then compares the program in three ways: the text of a second save, the
// nodes and their inputs, and where the drone ends up.
TEST_F(Storage, AProgramRoundTripsWithEverythingInIt) {
    buildProgram();
    const glm::vec3 before = run();
    // Moved to a place with three decimals so that rounding shows: 12.345 is saved as 12.35 and
    // -6.789 as -6.79, and the loaded block stands at the rounded place.
    loose()[0]->setLocalPosition({12.345f, -6.789f, 0.0f});
    const std::string text = save();
    ASSERT_FALSE(text.empty());

    clear();
    ASSERT_TRUE(loose().empty());
    load(text);
    // The second save must equal the first, so the rounding happens once and repeated saving and
    // loading doesn't make blocks drift.
    EXPECT_EQ(save(), text);

    // The same blocks in the same places ...
    ASSERT_EQ(loose().size(), 2u);
    Node& t = *loose()[0];
    EXPECT_EQ(t.name(), "ZR_Ins_WhenPlayClicked");
    EXPECT_NEAR(t.localPosition().x, 12.35f, 1e-4);
    EXPECT_NEAR(t.localPosition().y, -6.79f, 1e-4);
    EXPECT_EQ(t.localPosition().z, 0.0f);
    EXPECT_EQ(names(body(t)), (std::vector<std::string>{"ZR_Ins_Repeat", "ZR_Ins_If"}));
    Node& repeat = *body(t).child(0);
    EXPECT_EQ(inputs(repeat), (std::vector<std::string>{"2"}));
    EXPECT_EQ(names(body(repeat)), (std::vector<std::string>{"ZR_Ins_MoveForward", "ZR_Ins_TurnDirection"}));
    EXPECT_EQ(inputs(*body(repeat).child(0)), (std::vector<std::string>{"1.5"}));
    EXPECT_EQ(inputs(*body(repeat).child(1)), (std::vector<std::string>{"Left"}));
    Node& cond = *body(t).child(1);
    EXPECT_EQ(inputs(cond), (std::vector<std::string>{"[ZR_Op_And]"}));
    Node& both = operationIn(cond, 0);
    // Placed as a drop places it: pulling it out gives the input back.
    ASSERT_NE(both.getComponent<ZR_DragOperation>(), nullptr);
    EXPECT_TRUE(both.getComponent<ZR_DragOperation>()->UsedSpot() != nullptr);
    // The typed second input has to stay second beside the restored operation. If operations were
    // put at the end of the header, the order here would change.
    EXPECT_EQ(inputs(both), (std::vector<std::string>{"[ZR_Op_Equal]", "1"}));
    EXPECT_EQ(inputs(operationIn(both, 0)), (std::vector<std::string>{"3", "3"}));
    EXPECT_EQ(inputs(operationIn(*body(cond).child(0), 0)), (std::vector<std::string>{"2", "0.5"}));
    Node& variable = *loose()[1];
    EXPECT_EQ(variable.name(), "ZR_Op_Variable");
    EXPECT_EQ(inputs(variable), (std::vector<std::string>{"score"}));

    // ... and it runs the same.
    EXPECT_EQ(manager().blocksStacksArray.size(), 1u);
    const glm::vec3 after = run();
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    EXPECT_NEAR(after.z, before.z, 1e-4);
    // Two runs in which the drone never moved would also agree, so this checks that the program
    // really took it more than 1 away from the start.
    EXPECT_GT(glm::length(before - glm::vec3(0.0f, 1.0f, 0.0f)), 1.0f);
}

TEST_F(Storage, LoadingTwiceGivesTwoCopiesAndTwoRunnableStacks) {
    Node& t = make("ZR_Ins_WhenPlayClicked");
    manager().AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(), drone->getComponent<ZR_TargetObject>());
    Node& move = make("ZR_Ins_MoveForward", &body(t));
    type(move, 0, "2");
    h.frame();
    const std::string text = save();
    clear();
    load(text);
    load(text);
    ASSERT_EQ(loose().size(), 2u);
    EXPECT_EQ(manager().blocksStacksArray.size(), 2u);
    // One stack moves the drone by 2, so 4 shows that both copies are registered and both run.
    EXPECT_NEAR(run().z, 4.0f, 1e-4);

    // Clearing takes every block, also one loaded after the environment last listed its blocks.
    load(text);
    clear();
    EXPECT_TRUE(loose().empty());
}

// An empty program is a valid save: the file is created with no content, and loading it succeeds
// without making a block.
TEST_F(Storage, AnEmptyEnvironmentWritesAnEmptyFileThatLoadsNothing) {
    const std::filesystem::path file = h.userDir() / "empty.ZR";
    ASSERT_TRUE(ZR_BlocksSerializer::SaveCode(file.string(), environment()));
    // Needed beside the comparison with an empty text, which a missing file would pass too.
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(readFile(file), "");
    EXPECT_TRUE(ZR_BlocksSerializer::LoadCode(file.string(), environment()));
    settle();
    EXPECT_TRUE(loose().empty());

    // A path that can't be read is reported by the return value alone. The error count at the end
    // stays at 0.
    EXPECT_FALSE(ZR_BlocksSerializer::LoadCode((h.userDir() / "missing.ZR").string(), environment()));
    EXPECT_FALSE(ZR_BlocksSerializer::LoadCode(h.userDir().string(), environment())); // a folder
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(Storage, TheFileIsEachTopLevelBlockFollowedByAHashLine) {
    Node& a = make("ZR_Ins_Wait");
    a.setLocalPosition({10.0f, -20.0f, 5.0f});
    type(a, 0, "1");
    Node& b = make("ZR_Op_Not");
    b.setLocalPosition({0.5f, 0.25f, 0.0f});
    h.frame();
    const std::filesystem::path file = h.userDir() / "two.ZR";
    ASSERT_TRUE(ZR_BlocksSerializer::SaveCode(file.string(), environment()));
    const std::string text = readFile(file);
    // The expected text is put together from the single blocks, so this test is about the file's
    // frame: the order of the blocks and the separator line, which also follows the last one.
    const std::string first = ZR_BlocksSerializer::SerializableToXML(ZR_BlocksSerializer::BlockToSerializable(
        a.getComponent<I_ZR_Block>()));
    const std::string second = ZR_BlocksSerializer::SerializableToXML(ZR_BlocksSerializer::BlockToSerializable(
        b.getComponent<I_ZR_Block>()));
    EXPECT_EQ(text, first + "\n#\n" + second + "\n#\n");
    EXPECT_NE(first.find("<position>(10.00, -20.00, 5.00)</position>"), std::string::npos);
    // The saved z is not used: a loaded block lies flat on the canvas.
    clear();
    // Everything needed from a and b was turned into strings before the clear, because both
    // references are dead from there on.
    ASSERT_TRUE(ZR_BlocksSerializer::LoadCode(file.string(), environment()));
    settle();
    ASSERT_EQ(loose().size(), 2u);
    EXPECT_EQ(loose()[0]->localPosition(), glm::vec3(10.0f, -20.0f, 0.0f));
    EXPECT_EQ(inputs(*loose()[0]), (std::vector<std::string>{"1"}));
}

// The separator character occurs here in an input and in a variable name. The input also holds a
// typed &#35;, which must come back as those five characters and not as a # sign.
TEST_F(Storage, AHashTypedIntoAnyTextSurvivesASaveAndALoad) {
    Node& move = make("ZR_Ins_MoveForward");
    type(move, 0, "a#b &#35; #");
    Node& variable = make("ZR_Op_Variable");
    nameVariable(variable, "#1");
    h.frame();
    const std::string text = save();
    clear();
    load(text);
    ASSERT_EQ(loose().size(), 2u);
    EXPECT_EQ(inputs(*loose()[0]), (std::vector<std::string>{"a#b &#35; #"}));
    EXPECT_EQ(inputs(*loose()[1]), (std::vector<std::string>{"#1"}));
}

TEST_F(Storage, FilesInThePlainFormatReadAsWritten) {
    // Written by hand: other line breaks, no indentation, both kinds of empty element.
    const std::string text =
        "<Block>\r\n<blockName>ZR_Ins_WhenPlayClicked</blockName>\r\n<position>(100.00, -50.00, 0.00)</position>"
        "<isVariable>false</isVariable><varName></varName><sections><Section><childBlocks><Block>"
        "<blockName>ZR_Ins_Wait</blockName><position>(0, 0, 0)</position><isVariable>false</isVariable>"
        "<varName /><sections><Section><childBlocks /><inputs><Input><isOperation>false</isOperation>"
        "<value>2.5</value></Input></inputs></Section></sections></Block></childBlocks><inputs></inputs>"
        "</Section></sections></Block>\r\n#\r\n"
        "<Block><blockName>ZR_Op_Variable</blockName><position>(1,2,3)</position><isVariable>true</isVariable>"
        "<varName>lives</varName><sections><Section><childBlocks /><inputs /></Section></sections></Block>\n#\n";
    load(text);
    ASSERT_EQ(loose().size(), 2u);
    EXPECT_EQ(loose()[0]->localPosition(), glm::vec3(100.0f, -50.0f, 0.0f));
    ASSERT_EQ(names(body(*loose()[0])), (std::vector<std::string>{"ZR_Ins_Wait"}));
    EXPECT_EQ(inputs(*body(*loose()[0]).child(0)), (std::vector<std::string>{"2.5"}));
    // Neither the section nor its inputs hold a text here, so the name shown in the header comes
    // from the varName element.
    EXPECT_EQ(inputs(*loose()[1]), (std::vector<std::string>{"lives"}));
    // The saved z of 3 is replaced by 0, while x and y are taken over.
    EXPECT_EQ(loose()[1]->localPosition(), glm::vec3(1.0f, 2.0f, 0.0f));
}

// The four pieces are separated by a bare # without line breaks. A value that doesn't fit is
// passed over on its own, so the block is still made and the load goes on with the next piece.
TEST_F(Storage, SavedValuesThatNoLongerFitKeepTheTemplatesOwn) {
    const std::string text =
        // A choice that is none of the options.
        "<Block><blockName>ZR_Ins_TurnDirection</blockName><sections><Section><inputs><Input>"
        "<isOperation>false</isOperation><value>Sideways</value></Input></inputs></Section></sections></Block>#"
        // Fewer inputs saved than the block has: the first ones are restored.
        "<Block><blockName>ZR_Ins_TranslateToPosition</blockName><sections><Section><inputs><Input>"
        "<isOperation>false</isOperation><value>7</value></Input></inputs></Section></sections></Block>#"
        // More inputs and sections saved than it has.
        "<Block><blockName>ZR_Ins_MoveUp</blockName><sections><Section><inputs>"
        "<Input><isOperation>false</isOperation><value>4</value></Input>"
        "<Input><isOperation>false</isOperation><value>5</value></Input></inputs></Section>"
        "<Section><inputs><Input><isOperation>true</isOperation><value/><operation><Block>"
        "<blockName>ZR_Op_Not</blockName></Block></operation></Input></inputs></Section></sections></Block>#"
        // An operation input without its operation.
        "<Block><blockName>ZR_Ins_Wait</blockName><sections><Section><inputs><Input>"
        "<isOperation>true</isOperation></Input></inputs></Section></sections></Block>#";
    load(text);
    ASSERT_EQ(loose().size(), 4u);
    EXPECT_EQ(inputs(*loose()[0]), (std::vector<std::string>{"Right"}));
    // The saved 7 goes into the first of three inputs, and the other two keep the template's 0.
    EXPECT_EQ(inputs(*loose()[1]), (std::vector<std::string>{"7", "0", "0"}));
    // The surplus value 5 and the whole second section are dropped, including the operation in it.
    EXPECT_EQ(inputs(*loose()[2]), (std::vector<std::string>{"4"}));
    // The input is marked as an operation but brings none, so the template's typed 1 stays in
    // place.
    EXPECT_EQ(inputs(*loose()[3]), (std::vector<std::string>{"1"}));
    EXPECT_EQ(h.errorCount(), 0);
}

TEST_F(Storage, ADamagedPieceStopsTheLoadAndUnknownBlocksAreLeftOut) {
    const std::string block = "<Block><blockName>ZR_Ins_MoveUp</blockName></Block>";
    const std::string unknown = "<Block><blockName>ZR_Ins_Teleport</blockName><sections><Section><childBlocks>" +
                                block + "</childBlocks></Section></sections></Block>";
    // Five pieces: a good block, an unknown one, a good one, one cut off, and a good one that is
    // never reached. The message says block 4 because the unknown block is counted although
    // nothing was made from it.
    load(block + "\n#\n" + unknown + "\n#\n" + "<Block><blockName>ZR_Ins_MoveDown</blockName></Block>\n#\n" +
         "<Block><blockName>ZR_Ins_Wait</blockName>\n#\n" + block + "\n#\n");
    // The unknown block goes with what it holds; the load stops at the cut-off element.
    std::vector<std::string> got;
    for (Node* n : loose())
        got.push_back(n->name());
    EXPECT_EQ(got, (std::vector<std::string>{"ZR_Ins_MoveUp", "ZR_Ins_MoveDown"}));
    EXPECT_TRUE(h.logged("The program file is damaged at block 4; only the blocks before it were loaded."));
}

// A block name comes out of a file and is used to find a template, so names with folders in them,
// absolute paths and the empty name must all give no block.
TEST_F(Storage, BlockNamesResolveOnlyRegisteredBlockTemplates) {
    for (const char* name : {"../Drones/Drone", "Drones/Drone", "Custom/ZR_Cst_LookAtAndMove", "/etc/passwd",
                             "ZR_Ins_MoveUp/../ZR_Ins_Wait", ""}) {
        ZR_SerializableBlock r;
        r.blockName = name;
        EXPECT_EQ(ZR_BlocksSerializer::SerializableToBlock(std::make_shared<ZR_SerializableBlock>(r),
                                                           environment()),
                  nullptr)
            << name;
    }
    ZR_SerializableBlock custom;
    custom.blockName = "ZR_Cst_LookAtAndMove"; // found under "Blocks/Custom/"
    EXPECT_NE(ZR_BlocksSerializer::SerializableToBlock(std::make_shared<ZR_SerializableBlock>(custom), environment()),
              nullptr);
    // Making a block can leave restores pending even without going through a load, so they are
    // finished before counting.
    settle();
    // One block in total, so the refused names left nothing half-made in the environment.
    EXPECT_EQ(loose().size(), 1u);
}

// Limits the size of files the process may write, so that the save breaks off after the file has
// been started. The old program must still be there, and no partly written file may remain beside
// it.
TEST_F(Storage, AFailedSaveLeavesThePreviousFileAsItWas) {
    make("ZR_Ins_WhenPlayClicked");
    h.frame();
    const std::filesystem::path folder = h.userDir() / "Saves";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "prog.ZR";
    writeFile(file, "the previous program");

    // The disk fills up half way through the new file.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored the write returns an error instead, which is what the save has to handle.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Just the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards. The saved block takes well over 64 bytes.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later. The limit holds for the whole process, so an assert
    // that returned from here would leave it in force for the tests that follow.
    const bool saved = ZR_BlocksSerializer::SaveCode(file.string(), environment());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(file), "the previous program");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        left.push_back(entry.path().filename().string());
    // The folder lists the old file alone, so whatever the save wrote on the way has been removed
    // again.
    EXPECT_EQ(left, (std::vector<std::string>{"prog.ZR"}));
    EXPECT_EQ(h.errorCount(), 1);

    // With room on the disk the same save replaces it.
    ASSERT_TRUE(ZR_BlocksSerializer::SaveCode(file.string(), environment()));
    // Shows that the earlier failure came from the limit and left nothing behind that blocks a
    // later save.
    EXPECT_EQ(readFile(file), save());
    // A folder that is not there is a failed save, not a crash.
    EXPECT_FALSE(ZR_BlocksSerializer::SaveCode((folder / "gone" / "x.ZR").string(), environment()));
}

TEST_F(Storage, DuplicateCopiesABlockLooseBesideItAndDeleteRemovesTheStackFirst) {
    Node& t = make("ZR_Ins_WhenPlayClicked");
    manager().AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(), drone->getComponent<ZR_TargetObject>());
    Node& loop = make("ZR_Ins_Repeat", &body(t));
    type(loop, 0, "1");
    Node& move = make("ZR_Ins_MoveForward", &body(loop));
    type(move, 0, "2");
    h.frames(3);

    // A block inside a loop body: the copy lies loose, 10 right and 10 up.
    I_ZR_Block* copy = ZR_BlockUtils::DuplicateBlock(move.getComponent<I_ZR_Block>());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Transform()->parent(), env);
    // Compares world positions because the two blocks have different parents: the original lies in
    // a loop's body and the copy directly in the environment.
    const glm::vec3 offset = copy->Transform()->position() - move.position();
    EXPECT_NEAR(offset.x, 10.0f, 1e-3);
    EXPECT_NEAR(offset.y, 10.0f, 1e-3);
    settle();
    EXPECT_EQ(inputs(*copy->Transform()), (std::vector<std::string>{"2"}));

    // A trigger: a second stack that runs.
    I_ZR_Block* second = ZR_BlockUtils::DuplicateBlock(t.getComponent<I_ZR_Block>());
    ASSERT_NE(second, nullptr);
    settle();
    // Duplicating a trigger registers its copy with the execution manager, with no call to
    // AddToBlocksStackArray from the test.
    EXPECT_EQ(manager().blocksStacksArray.size(), 2u);
    // Each trigger runs its loop once and moves by 2, which makes 4. The loose copy of the move
    // belongs to no stack and adds nothing.
    EXPECT_NEAR(run().z, 4.0f, 1e-4);

    // Deleting it takes its stack out at once; the block goes at the end of the frame.
    ZR_BlockUtils::RemoveBlock(second);
    // The stack has to go at once because the node lives on until the frame ends. A stack left in
    // the array would outlast its block and be run without it.
    EXPECT_EQ(manager().blocksStacksArray.size(), 1u);
    EXPECT_TRUE(second->Transform()->isDestroyPending());
    h.frame();
    EXPECT_EQ(loose().size(), 2u); // the trigger and the loose copy
    EXPECT_NEAR(run().z, 2.0f, 1e-4);
}

// Loads a program from inside a frame's updates, as the save/load menu's Load button does.
class LoadDuringUpdate : public Component {
    // A test sets text and env after adding the component, and the next frame's update does the
    // load.
    ENGINE_COMPONENT(LoadDuringUpdate)
public:
    std::string text;
    ZR_ProgrammingEnv* env = nullptr;
    void Update() override {
        // An empty text means there is nothing to do, so clearing it after the call makes the load
        // happen once and not in every frame. Nested blocks may still be pending at that point, so
        // this relies on a load not referring back to the text.
        if (text.empty()) return;
        ZR_BlocksSerializer::LoadText(text, env);
        text.clear();
    }
};

// The variable and key choices are lists that blocks fill when they start. A loaded choice can
// therefore be set only after that, and the variables it names have to exist in an environment
// that began without any.
TEST_F(Storage, ChoicesThatBlocksFillWhenTheyStartComeBackInAFreshEnvironment) {
    ZR_VariablesManager::Instance()->CreateAndAddVarToPanel("score");
    ZR_VariablesManager::Instance()->CreateAndAddVarToPanel("lives");
    h.frame();
    Node& t = make("ZR_Ins_WhenPlayClicked");
    manager().AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(), drone->getComponent<ZR_TargetObject>());
    Node& set = make("ZR_Ins_SetVariable", &body(t));
    Node& change = make("ZR_Ins_AddVariable", &body(t));
    Node& other = make("ZR_Ins_AddVariable", &body(t));
    Node& key = make("ZR_Ins_WhenKeyPressed");
    // Lets the new blocks start, since their drop-downs have no options to choose from before.
    h.frame();
    type(set, 0, "5");
    type(change, 0, "2");
    choose(other, "lives"); // the second variable
    type(other, 0, "4");
    choose(key, "B");
    h.frame();
    release();
    h.frame();
    // Checked before saving, because choose() doesn't report an option it failed to find.
    ASSERT_EQ(inputs(other), (std::vector<std::string>{"lives", "4"}));
    ASSERT_EQ(inputs(key), (std::vector<std::string>{"B"}));
    const std::string text = save();

    for (const bool duringAFrame : {false, true}) {
        SCOPED_TRACE(duringAFrame ? "loaded during a frame" : "loaded between frames");
        // A fresh "Programming" scene: no variables, nothing in the environment (not even the
        // program the editor keeps from the visit before).
        ZR_LastProgramKeeper::SetKeeping(h.engine(), false);
        h.loadScene("Programming");
        // The scene change replaced the nodes, so the fixture's pointers are looked up again. The
        // helpers reach the environment through env and would otherwise use the old scene's.
        env = h.find("Canvas/Environment/Content");
        drone = h.engine().findByName("Drone");
        h.frame();
        // Makes sure that the variables found after the load were created by it and not left over
        // from building the program.
        ASSERT_TRUE(ZR_VariablesManager::Instance()->variablesList.empty());
        if (duringAFrame) {
            auto* loader = env->addComponent<LoadDuringUpdate>();
            loader->text = text;
            loader->env = environment();
            // The load happens inside this frame. Settling without it would find nothing pending
            // and stop too early.
            h.frame();
            settle();
        } else {
            load(text);
        }
        ASSERT_EQ(loose().size(), 2u);
        Node& loaded = *loose()[0];
        ASSERT_EQ(names(body(loaded)),
                  (std::vector<std::string>{"ZR_Ins_SetVariable", "ZR_Ins_AddVariable", "ZR_Ins_AddVariable"}));
        EXPECT_EQ(inputs(*body(loaded).child(0)), (std::vector<std::string>{"score", "5"}));
        EXPECT_EQ(inputs(*body(loaded).child(1)), (std::vector<std::string>{"score", "2"}));
        EXPECT_EQ(inputs(*body(loaded).child(2)), (std::vector<std::string>{"lives", "4"}));
        EXPECT_EQ(inputs(*loose()[1]), (std::vector<std::string>{"B"}));
        EXPECT_EQ(save(), text);

        run();
        const ZR_VariablesManager& vars = *ZR_VariablesManager::Instance();
        ASSERT_EQ(vars.variablesList.size(), 2u);
        // The program sets score to 5 and adds 2, which gives 7. The second variable is never set,
        // so adding 4 to its starting value of 0 gives 4.
        EXPECT_EQ(vars.GetVariableStringValue("score"), "7");
        EXPECT_EQ(vars.GetVariableStringValue("lives"), "4");
        EXPECT_EQ(h.errorCount(), 0);
    }
}

namespace {

// A float converts to double without loss, so two equal dumps mean equal coordinates.
Json vec2(glm::vec2 v) {
    return Json(Json::Array{Json(double(v.x)), Json(double(v.y))});
}

// Everything of a node tree a load makes: names, own active flags, local and world positions,
// rectangles, and every reflected field of every component (references as node paths).
Json treeOf(Node& n) {
    // Goes through the tree depth first and keeps the order of components and children, so two
    // loads that differ just in sibling order give different dumps.
    Json::Object o;
    o.emplace_back("name", n.name());
    o.emplace_back("active", n.activeSelf());
    for (const char* f : {"localPosition", "position", "localEulerAngles", "localScale"})
        o.emplace_back(f, *readNodeField(n, f));
    // A node without a rectangle gets no such entry, so a difference in that shows up too.
    if (const RectData* r = n.rect())
        o.emplace_back("rect", Json(Json::Array{vec2(r->anchorMin), vec2(r->anchorMax), vec2(r->anchoredPosition),
                                                vec2(r->sizeDelta), vec2(r->pivot)}));
    Json::Array comps;
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        // The destroyed flag is part of the dump, so a component that one way of loading removes
        // and the other keeps can't go unnoticed.
        comps.emplace_back(Json::Array{Json(std::string(c->className())), Json(c->isDestroyed()), fieldsToJson(*c)});
    }
    o.emplace_back("components", std::move(comps));
    Json::Array kids;
    for (const auto& child : n.children())
        kids.push_back(treeOf(*child));
    o.emplace_back("children", std::move(kids));
    return Json(std::move(o));
}

// Sets how loads restore for as long as it lives.
struct RestoreOneLevelAFrame {
    // The switch is static and would carry over into later tests, so the destructor turns it off
    // even when an assert leaves the scope early. It sets false and not the former value, so two
    // of these must not be nested.
    explicit RestoreOneLevelAFrame(bool on) { ZR_BlocksSerializer::restoreOneLevelAFrame = on; }
    ~RestoreOneLevelAFrame() { ZR_BlocksSerializer::restoreOneLevelAFrame = false; }
};

} // namespace

// A load makes every nested block in the frame the blocks start in and restores the texts at its
// end. What it leaves is what restoring one nesting level a frame left: the same nodes, fields,
// layout, stacks in the same order, jumps, variables and file.
TEST_F(Storage, ALoadInOneFrameLeavesWhatALoadOneLevelAFrameLeft) {
    // Builds programs that are hard on the order of restoring: triggers inside other stacks'
    // bodies, operations in inputs, and choices that need variables to exist. Both ways of loading
    // then start from the same saved text.
    buildProgram();
    ZR_VariablesManager::Instance()->CreateAndAddVarToPanel("lives");
    Node& t = make("ZR_Ins_WhenPlayClicked");
    t.setLocalPosition({-200.0f, 100.0f, 0.0f});
    manager().AddToBlocksStackArray(t.getComponent<ZR_BlocksStack>(), drone->getComponent<ZR_TargetObject>());
    Node& loop = make("ZR_Ins_Repeat", &body(t));
    Node& count = drop(loop, 0, "ZR_Op_Sum");
    type(count, 1, "3");
    Node& change = make("ZR_Ins_AddVariable", &body(loop));
    make("ZR_Ins_WhenKeyPressed", &body(loop)); // a trigger inside another stack's body
    Node& key = make("ZR_Ins_WhenKeyPressed");
    key.setLocalPosition({-300.0f, -300.0f, 0.0f});
    h.frame();
    // Comes after the frame above because the drop-downs are filled when the blocks start.
    choose(change, "lives");
    type(change, 0, "2");
    choose(key, "B");
    make("ZR_Ins_TurnDirection", &body(key));
    make("ZR_Ins_WhenKeyPressed", &body(make("ZR_Ins_Repeat", &body(key))));
    h.frame();
    release();
    h.frame();
    // A block whose template is gone, holding blocks of its own, and one after it.
    const std::string text = save() +
                             "<Block><blockName>ZR_Ins_Teleport</blockName><sections><Section><childBlocks>"
                             "<Block><blockName>ZR_Ins_MoveUp</blockName></Block></childBlocks></Section>"
                             "</sections></Block>\n#\n<Block><blockName>ZR_Ins_Wait</blockName></Block>\n#\n";

    // Every stack the execution manager runs, in order, with its instructions and their jumps; the
    // variables; the environment's tree.
    const auto locations = [](const std::vector<int>& l) {
        // Joins the jump targets of one instruction into a text, so a changed target or a changed
        // order shows as a different string.
        std::string out;
        for (int at : l)
            out += std::to_string(at) + " ";
        return out;
    };
    // Turns the whole result of a load into one string. Stacks and instructions are written as
    // node paths, since pointers differ between two loads of the same program.
    const auto state = [&] {
        Json::Array stacks;
        for (const auto& stack : manager().blocksStacksArray) {
            Json::Array instructions;
            for (const auto& i : stack->InstructionsArray())
                instructions.emplace_back(Json::Array{
                    Json(dynamic_cast<Component*>(i.get())->node().path()),
                    Json(locations(i->InstructionBase()->LocationsArray()))});
            stacks.emplace_back(Json::Array{Json(dynamic_cast<Component*>(stack.get())->node().path()),
                                            Json(std::move(instructions))});
        }
        Json::Array vars;
        for (const auto& [name, value] : ZR_VariablesManager::Instance()->variablesList)
            vars.emplace_back(Json::Array{Json(name), Json(value)});
        return Json(Json::Array{treeOf(*env), Json(std::move(stacks)), Json(std::move(vars))}).dump(1);
    };

    for (const bool duringAFrame : {false, true}) {
        SCOPED_TRACE(duringAFrame ? "loaded during a frame" : "loaded between frames");
        // Holds what one load left. Index 0 is the load that restores one level a frame, which
        // serves as the reference, and index 1 is the load in one frame.
        struct Seen {
            int frames = 0;
            std::string settled, saved;
            std::size_t stacks = 0;
        } seen[2];
        for (const bool oneLevelAFrame : {true, false}) {
            // Lives for one pass of the loop, so it covers the load and the run and is reset
            // before the next mode begins.
            RestoreOneLevelAFrame mode(oneLevelAFrame);
            Seen& s = seen[oneLevelAFrame ? 0 : 1];
            // Each load goes into an empty environment, without the program kept from before.
            ZR_LastProgramKeeper::SetKeeping(h.engine(), false);
            h.loadScene("Programming");
            env = h.find("Canvas/Environment/Content");
            drone = h.engine().findByName("Drone");
            h.frame();
            if (duringAFrame) {
                auto* loader = env->addComponent<LoadDuringUpdate>();
                loader->text = text;
                loader->env = environment();
            } else {
                ZR_BlocksSerializer::LoadText(text, environment());
            }
            // The frame comes first and the test after it, because with the loader component
            // nothing is pending until its update has run. The count therefore includes the frame
            // that makes the load, and it stops at 100 if restores never end.
            do {
                h.frame();
                ++s.frames;
            } while (ZR_BlocksSerializer::PendingRestores() > 0 && s.frames < 100);
            // Sizes reach the blocks holding them a level a frame.
            h.frames(6);
            // Taken before the run, which moves the drone and may change variables. The place it
            // flew to is added to the same string, so one comparison covers both.
            s.settled = state();
            s.stacks = manager().blocksStacksArray.size();
            s.saved = save();
            const glm::vec3 flown = run();
            s.settled += "\nflown to " + std::to_string(flown.x) + " " + std::to_string(flown.y) + " " + std::to_string(flown.z);
        }
        // The five are the trigger from buildProgram, the second play trigger, the key trigger in
        // its loop, the loose key trigger, and the one inside that trigger's own Repeat.
        EXPECT_EQ(seen[0].stacks, 5u);
        EXPECT_EQ(seen[1].saved, seen[0].saved);
        // The block after the unknown one must be there. Two loads that both stopped at the
        // unknown block would have equal files as well.
        EXPECT_NE(seen[0].saved.find("ZR_Ins_Wait"), std::string::npos);
        EXPECT_EQ(seen[1].settled, seen[0].settled);
        // Four levels of blocks: one frame a level before, now all in the frame they start in.
        EXPECT_EQ(seen[0].frames, duringAFrame ? 5 : 4);
        EXPECT_EQ(seen[1].frames, duringAFrame ? 2 : 1);
    }
    // The block whose template is gone was left out in each of the four loads, and none of them
    // counted as an error.
    EXPECT_EQ(h.errorCount(), 0);
}
