/*
 * Turns a table of block descriptions into node trees for the visual programming editor.
 * registerBlockTemplates registers one builder per table entry; when a builder runs, buildBlock
 * sets up the root, adds a section with its header items and optional body for each described row,
 * appends the outer area, and lets layOut size and colour the result. buildBlockWidgetTemplates
 * makes loose frames and parts with the same helpers and stores pointers to them on the inspector.
 * The order of children matters throughout: in a section the header comes before the body, and in
 * a block the outer area comes after the sections.
 */
#include "scenes/BlockTemplates.h"

#include "EngineCore/BlockTypeEnum.h"
#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockSection.h"
#include "EngineCore/ZR_BlockSectionBody.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "EngineCore/ZR_BlockSectionHeader_InputField.h"
#include "EngineCore/ZR_BlockSectionHeader_Label.h"
#include "EngineCore/ZR_BlockSectionHeader_Operation.h"
#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_DropdownDynamicResize.h"
#include "EngineCore/ZR_InputFieldDynamicResize.h"
#include <algorithm>
#include "platform/core/Engine.h"
#include "editor/ZR_DragBlock.h"
#include "editor/ZR_DragOperation.h"
#include "editor/ZR_DragTrigger.h"
#include "editor/ZR_Inspector.h"
#include "editor/ZR_SpotBlockBody.h"
#include "editor/ZR_SpotBlockInput.h"
#include "editor/ZR_SpotOuterArea.h"
#include "platform/ui/Dropdown.h"
#include "scenes/AppWidgets.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <vector>

namespace avicle {

using namespace engine;

namespace {

// What a header shows, left to right.
struct Item {
    // Selects the branch of addItem that builds the item, and with it how `text` and `options` are
    // read.
    enum Kind { Label, Input, Choice, VariableName } kind;
    std::string text;                 // the label, the input's default, the default option
    std::vector<std::string> options; // for a drop-down
};
Item label(std::string t) {
    return {Item::Label, std::move(t), {}};
}
Item input(std::string value = "") {
    return {Item::Input, std::move(value), {}};
}
// An empty option list is allowed, as for the sound and variable choices: the drop-down is then
// built with nothing in it and its value is not set here.
Item choice(std::vector<std::string> options, std::string selected = "") {
    return {Item::Choice, std::move(selected), std::move(options)};
}
Item variableName(std::string t) {
    return {Item::VariableName, std::move(t), {}};
}

// One horizontal band of a block. A block has as many as its table entry lists: "if ... else" has
// two, each with a header and a body.
struct Section {
    std::vector<Item> header;
    // Whether the section gets a body under its header, the indented space that nested blocks go
    // in.
    bool body = false;
};

// `cls` serves twice: as the name of the component that blockRoot adds, and as the last part of
// the template's resource path. It has to match the name the component is registered under, or
// buildBlock stops early.
struct BlockKind {
    const char* cls;
    BlockTypeEnum type;
    glm::vec4 color;
    std::vector<Section> sections;
};

// The captions follow from these colours through captionOn in layOut: on kEvents white would reach
// only about 1.7 to 1, so the words are in ink; on kMotion it reaches about 3.2, so they stay
// white.
const glm::vec4 kEvents{1.0f, 0.75f, 0.10f, 1.0f};
const glm::vec4 kControl{1.0f, 0.55f, 0.10f, 1.0f};
const glm::vec4 kMotion{0.30f, 0.55f, 1.0f, 1.0f};
const glm::vec4 kLooks{0.60f, 0.40f, 1.0f, 1.0f};
const glm::vec4 kSound{0.80f, 0.35f, 0.80f, 1.0f};
const glm::vec4 kVariables{1.0f, 0.45f, 0.20f, 1.0f};
const glm::vec4 kOperators{0.35f, 0.75f, 0.35f, 1.0f};
const glm::vec4 kSensing{0.30f, 0.70f, 0.85f, 1.0f};

const std::vector<std::string> kColours{"Red",  "Orange", "Yellow", "Green",
                                        "Blue", "Indigo", "Violet", "Random"};
const std::vector<std::string> kJoystickButtons{"1", "2", "3", "4", "5", "6"};

Section row(std::vector<Item> header, bool body = false) {
    return {std::move(header), body};
}

// An operation with two operands: an empty input on either side of the word, and no body.
BlockKind binary(const char* cls, const char* word) {
    return {cls, BlockTypeEnum::operation, kOperators, {row({input(), label(word), input()})}};
}

// Built on the first call and kept until the program ends. registerBlockTemplates hands out
// pointers to the entries, so the vector must stay unchanged once built. The entries copy kColours
// and the other constants above, so the first call must not come from another file's static
// initialiser, which could run before those are set.
const std::vector<BlockKind>& blockKinds() {
    using T = BlockTypeEnum;
    static const std::vector<BlockKind> all = {
        // Triggers: the head of a stack.
        {"ZR_Ins_WhenPlayClicked", T::trigger, kEvents, {row({label("when play clicked")}, true)}},
        {"ZR_Ins_WhenKeyPressed",
         T::trigger,
         kEvents,
         {row({label("when key"), choice({"A"}, "A"), label("pressed")}, true)}},
        {"ZR_Ins_WhenJoystickKeyPressed",
         T::trigger,
         kEvents,
         {row({label("when joystick button"), choice(kJoystickButtons, "1"), label("pressed")}, true)}},
        // Control.
        {"ZR_Ins_If", T::condition, kControl, {row({label("if"), input()}, true)}},
        {"ZR_Ins_IfElse",
         T::condition,
         kControl,
         {row({label("if"), input()}, true), row({label("else")}, true)}},
        {"ZR_Ins_Repeat", T::loop, kControl, {row({label("repeat"), input("3"), label("times")}, true)}},
        {"ZR_Ins_RepeatForever", T::loop, kControl, {row({label("repeat forever")}, true)}},
        {"ZR_Ins_RepeatUntil", T::loop, kControl, {row({label("repeat until"), input()}, true)}},
        {"ZR_Ins_BreakLoop", T::simple, kControl, {row({label("break out of the loop")})}},
        {"ZR_Ins_Return", T::simple, kControl, {row({label("stop this program")})}},
        {"ZR_Ins_Wait", T::simple, kControl, {row({label("wait"), input("1"), label("seconds")})}},
        // Motion.
        {"ZR_Ins_MoveForward", T::simple, kMotion, {row({label("move forward"), input("1")})}},
        {"ZR_Ins_MoveBackward", T::simple, kMotion, {row({label("move backward"), input("1")})}},
        {"ZR_Ins_MoveUp", T::simple, kMotion, {row({label("move up"), input("1")})}},
        {"ZR_Ins_MoveDown", T::simple, kMotion, {row({label("move down"), input("1")})}},
        {"ZR_Ins_TurnDirection",
         T::simple,
         kMotion,
         {row({label("turn"), choice({"Left", "Right"}, "Right")})}},
        {"ZR_Ins_RotateAxis",
         T::simple,
         kMotion,
         {row({label("rotate"), choice({"X axis", "Y axis", "Z axis"}, "Y axis"), label("by"),
               input("90"), label("degrees")})}},
        {"ZR_Ins_TranslateToPosition",
         T::simple,
         kMotion,
         {row({label("go to x"), input("0"), label("y"), input("0"), label("z"), input("0")})}},
        {"ZR_Ins_SlideForward", T::simple, kMotion, {row({label("slide forward"), input("1")})}},
        {"ZR_Cst_LookAtAndMove",
         T::simple,
         kMotion,
         {row(
             {label("look"), choice({"Up", "Down", "Left", "Right"}, "Up"), label("and move"), input("1")})}},
        {"ZR_Ins_SpacecraftShoot", T::simple, kMotion, {row({label("shoot")})}},
        // Looks and sound.
        {"ZR_Ins_ChangeColor",
         T::simple,
         kLooks,
         {row({label("change colour to"), choice(kColours, "Red")})}},
        {"ZR_Ins_PlaySound", T::simple, kSound, {row({label("play sound"), choice({})})}},
        // Variables.
        {"ZR_Ins_SetVariable",
         T::simple,
         kVariables,
         {row({label("set"), choice({}), label("to"), input("0")})}},
        {"ZR_Ins_AddVariable",
         T::simple,
         kVariables,
         {row({label("change"), choice({}), label("by"), input("1")})}},
        {"ZR_Op_Variable", T::operation, kVariables, {row({variableName("variable")})}},
        // Operators.
        binary("ZR_Op_And", "and"),
        binary("ZR_Op_Or", "or"),
        binary("ZR_Op_Nand", "nand"),
        binary("ZR_Op_Nor", "nor"),
        binary("ZR_Op_Xor", "xor"),
        binary("ZR_Op_Xnor", "xnor"),
        {"ZR_Op_Not", T::operation, kOperators, {row({label("not"), input()})}},
        binary("ZR_Op_Equal", "="),
        binary("ZR_Op_BiggerThan", ">"),
        binary("ZR_Op_Sum", "+"),
        binary("ZR_Op_Multiply", "×"),
        {"ZR_Op_Random",
         T::operation,
         kOperators,
         {row({label("pick random"), input(), label("to"), input()})}},
        // Sensing.
        {"ZR_Op_KeyPressed",
         T::operation,
         kSensing,
         {row({label("key"), choice({"A"}, "A"), label("pressed?")})}},
        {"ZR_Op_JoystickKeyPressed",
         T::operation,
         kSensing,
         {row({label("joystick button"), choice(kJoystickButtons, "1"), label("pressed?")})}},
    };
    return all;
}

// Both anchors and the pivot are at the top left, so the size given is the real size whatever the
// parent's, and a part that is resized later grows to the right and downwards.
Node& rectChild(Node& parent, std::string name, glm::vec2 size) {
    Node& n = parent.addChild(std::move(name));
    rectData(n);
    setAnchors(n, {0.0f, 1.0f}, {0.0f, 1.0f});
    setPivot(n, {0.0f, 1.0f});
    setSize(n, size);
    return n;
}

Text& textOn(Node& n, const std::string& value) {
    auto* t = n.addComponent<Text>();
    t->text = value;
    t->fontSize = 24;
    t->color = {1, 1, 1, 1};
    t->alignment = TextAnchor::MiddleLeft;
    // Items are sized from the text's preferred width, so the words must run on in one line
    // instead of wrapping in a node that is still too narrow.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    return *t;
}

// Adds one item as the last child of `header`. The index only goes into the node's name; the
// position comes from the order of the calls, which the header's layout group follows.
void addItem(Node& header, const Item& item, int index) {
    const std::string name = "Item" + std::to_string(index);
    switch (item.kind) {
    case Item::Label: {
        Node& n = rectChild(header, name, {0, 40});
        Text& t = textOn(n, item.text);
        // The node starts with no width, because the text component has to exist before its words
        // can be measured.
        setSize(n, {t.preferredWidth(), 40});
        n.addComponent<ZR_BlockSectionHeader_Label>();
        break;
    }
    case Item::VariableName: {
        Node& n = rectChild(header, name, {0, 40});
        Text& t = textOn(n, item.text);
        setSize(n, {t.preferredWidth(), 40});
        n.addComponent<ZR_BlockSectionHeader_VariableLabel>();
        break;
    }
    case Item::Input: {
        Node& n = rectChild(header, name, {70, 40});
        n.addComponent<Image>()->sprite = "block_input";
        Node& textNode = rectChild(n, "Text", {70, 40});
        // Stretched over the box, so that the text's rectangle follows when the input is widened
        // for longer contents.
        setAnchors(textNode, {0, 0}, {1, 1});
        setSizeDelta(textNode, {-10, 0});
        Text& t = textOn(textNode, item.text);
        t.color = {0.2f, 0.2f, 0.2f, 1.0f};
        t.alignment = TextAnchor::MiddleCenter;
        t.supportRichText = false; // what is typed shows as typed
        auto* field = n.addComponent<InputField>();
        field->textComponent = &t;
        // The default is set on the field as well as on the text component above: the field holds
        // the value, while the text is what the width below is measured from.
        field->text = item.text;
        setSize(n, {dynamicWidth(t.preferredWidth(), 70.0f, 35.0f, 0.0f), 40});
        // An operation dragged near lights the input up: the drop target.
        auto* glow = n.addComponent<Outline>();
        glow->effectColor = {1.0f, 1.0f, 1.0f, 1.0f};
        glow->effectDistance = {3.0f, -3.0f};
        // Off in the template, so a new block shows no glow; the spot component below is given the
        // outline to switch.
        glow->setEnabled(false);
        n.addComponent<ZR_SpotBlockInput>()->outline = glow;
        // This component and the resizing one share the same field, so reading the value and
        // fitting the width concern the same text.
        n.addComponent<ZR_BlockSectionHeader_InputField>()->_inputField = field;
        n.addComponent<ZR_InputFieldDynamicResize>()->_inputField = field;
        break;
    }
    case Item::Choice: {
        Node& n = rectChild(header, name, {100, 40});
        // Sliced, so that the arrow keeps to the sprite's right border however wide the choice is
        // (stretched, it would move towards the text).
        auto* box = n.addComponent<Image>();
        box->sprite = "block_dropdown";
        box->type = Image::Type::Sliced;
        // The choice stands a little in from the box's round left edge; the arrow takes the right.
        constexpr float kInset = 8.0f, kArrow = 30.0f;
        Node& caption = rectChild(n, "Label", {100, 40});
        setAnchors(caption, {0, 0}, {1, 1});
        // With the pivot on the left, a box 100 wide gives the caption 100 - 38 = 62 units, from 8
        // to 70, and leaves the last 30 to the arrow.
        setSizeDelta(caption, {-(kInset + kArrow), 0});
        setAnchoredPosition(caption, {kInset, 0});
        Text& t = textOn(caption, item.text);
        t.color = {0.2f, 0.2f, 0.2f, 1.0f};
        auto* dropdown = n.addComponent<Dropdown>();
        dropdown->captionText = &t;
        dropdown->addOptions(item.options);
        // The index of the default is looked up by its text: "Y axis" among the three axes gives
        // 1. A text that matches no option leaves the value as it was. Listeners are not notified,
        // since nothing has been chosen by a user yet.
        for (std::size_t i = 0; i < item.options.size(); ++i)
            if (item.options[i] == item.text) dropdown->setValueWithoutNotify(static_cast<int>(i));
        // 8 + 30 + 5 = 43 units around the text. The same offset goes to the width computed here
        // and to the resize component, so that both reckon with the same margins; change them
        // together.
        constexpr float kOffset = kInset + kArrow + 5.0f;
        setSize(n, {dynamicWidth(t.preferredWidthOf(dropdown->selectedText()), 70.0f, kOffset, 0.0f), 40});
        n.addComponent<ZR_BlockSectionHeader_Dropdown>()->_dropdown = dropdown;
        auto* resize = n.addComponent<ZR_DropdownDynamicResize>();
        resize->_dropdown = dropdown;
        resize->_offset = kOffset;
        break;
    }
    }
}

// Shared settings for the layout groups of blocks, sections, headers and bodies. A negative
// spacing makes neighbours overlap.
LayoutGroup& arrange(LayoutGroup& g, float spacing, RectOffset padding, TextAnchor alignment) {
    g.spacing = spacing;
    g.padding = padding;
    g.childAlignment = alignment;
    // The block engine sizes every part itself; the groups only place them.
    g.childControlWidth = g.childControlHeight = false;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    return g;
}

// Templates are stored laid out and coloured, as the block engine would size and paint them, so
// that the palette's pictures of them (which lay nothing out) show the blocks as they will be.
void paint(Node& part, glm::vec4 colour) {
    // A part without an image is left as it is.
    if (auto* image = part.getComponent<Image>()) {
        image->color = colour;
        image->type = Image::Type::Sliced;
        image->pixelsPerUnitMultiplier = 2.0f;
    }
}

// Expects a finished tree: the sections first, each with its header as child 0 and an optional
// body as child 1, and the outer area last. It works from the inside out, sizing headers and
// bodies, then each section, then the root as the widest section by the sum of the heights.
void layOut(Node& root, BlockTypeEnum type, glm::vec4 colour) {
    const bool trigger = type == BlockTypeEnum::trigger;
    // The outer area is left out of the block's height. It must already be there, since the
    // subtraction would otherwise drop a real section, or wrap around on a root without children.
    const std::size_t sections = root.childCount() - 1; // the last child is the outer area
    float firstWidth = 150.0f, width = 0.0f, height = 0.0f;
    for (std::size_t s = 0; s < sections; ++s) {
        Node& section = *root.child(s);
        Node& header = *section.child(0);
        // Only the first section measures its items. Later ones, such as "else", take over its
        // width, so the block has one straight right edge, and keep the height of 50.
        glm::vec2 h{firstWidth, 50.0f};
        if (s == 0) {
            // The left padding of 15, then each item with a gap of 15 after it, matching
            // headerNode's layout group: items of 80, 70 and 60 give 15 + 95 + 85 + 75 = 270.
            // Items 40 high need 10 + 40 = 50, just the minimum.
            float w = 15.0f, tallest = 0.0f;
            for (const auto& item : header.children()) {
                w += rectSize(*item).x + 15.0f;
                tallest = std::max(tallest, rectSize(*item).y);
            }
            h = {std::max(w, 150.0f), std::max(50.0f, 10.0f + tallest)};
            firstWidth = h.x;
        }
        setSize(header, h);
        paint(header, colour);
        // The block's words in white, or in ink on the bright blocks, where white hardly reads.
        for (const auto& item : header.children())
            if (item->getComponent<ZR_BlockSectionHeader_Label>() || item->getComponent<ZR_BlockSectionHeader_VariableLabel>())
                item->getComponent<Text>()->color = captionOn(colour);
        float b = 0.0f;
        if (section.childCount() > 1) {
            b = trigger ? 0.0f : 50.0f;
            // The last body gets 50 more than the others. "if ... else" thus comes to (50 + 50) +
            // (50 + 100) = 250 high and "repeat" to 50 + 100 = 150, while a trigger, whose body
            // has no height, stays at 50.
            if (s + 1 == sections && !trigger) b += 50.0f;
            setSize(*section.child(1), {h.x, b});
            paint(*section.child(1), colour);
        }
        setSize(section, {h.x, h.y + b});
        width = std::max(width, h.x);
        height += h.y + b;
    }
    setSize(root, {width, height});
    // Its groups place the parts now, so that a new copy's first layout finds nothing to move.
    layOutDetached(root);
}

// The block node itself: its block, layout, instruction (when named), stack and drag handle.
void blockRoot(Node& root, BlockTypeEnum type, glm::vec4 colour, const char* cls) {
    rectData(root);
    // Pinned at the top left, so that the corner stays in place when the block grows.
    setPivot(root, {0.0f, 1.0f});
    setSize(root, {150, 50});
    auto* block = root.addComponent<ZR_Block>();
    block->_type = type;
    root.addComponent<ZR_BlockVerticalLayout>()->blockColor = colour;
    arrange(*root.addComponent<VerticalLayoutGroup>(), 0.0f, {}, TextAnchor::UpperLeft);
    // The workbench frames pass null and get no instruction.
    if (cls) root.addComponentByName(cls);
    if (type == BlockTypeEnum::trigger) root.addComponent<ZR_BlocksStack>();
    // A block gets exactly one drag handler, chosen by type; simple blocks, conditions and loops
    // share the last one.
    if (type == BlockTypeEnum::trigger)
        root.addComponent<ZR_DragTrigger>();
    else if (type == BlockTypeEnum::operation)
        root.addComponent<ZR_DragOperation>();
    else
        root.addComponent<ZR_DragBlock>();
}

Node& sectionNode(Node& parent, const std::string& name) {
    Node& section = rectChild(parent, name, {150, 50});
    // No gap between header and body, so that the two pieces look like one shape.
    arrange(*section.addComponent<VerticalLayoutGroup>(), 0.0f, {}, TextAnchor::UpperLeft);
    section.addComponent<ZR_BlockSection>();
    return section;
}

// A header, ready for its items (labels, inputs, drop-downs) as children.
Node& headerNode(Node& parent, BlockTypeEnum type, const std::string& name = "Header") {
    Node& header = rectChild(parent, name, {150, 50});
    // Operations have a sprite of their own; the other types share one.
    header.addComponent<Image>()->sprite = type == BlockTypeEnum::operation ? "block_operation" : "block_header";
    RectOffset pad;
    pad.left = 15;
    // The padding and spacing of 15 and the minimum height of 50 below are repeated as plain
    // numbers in layOut. Changing them in one place only would make the stored size differ from
    // where the group puts the items.
    arrange(*header.addComponent<HorizontalLayoutGroup>(), 15.0f, pad, TextAnchor::MiddleLeft);
    header.addComponent<ZR_BlockSectionHeader>()->minHeight = 50.0f;
    return header;
}

Node& bodyNode(Node& parent, const std::string& name = "Body") {
    Node& body = rectChild(parent, name, {150, 50});
    body.addComponent<Image>()->sprite = "block_body";
    RectOffset inset;
    // Indents the nested blocks, so that the edge of the enclosing block shows to their left.
    inset.left = 20;
    // Nested blocks overlap their neighbours by 10 units.
    arrange(*body.addComponent<VerticalLayoutGroup>(), -10.0f, inset, TextAnchor::UpperLeft);
    body.addComponent<ZR_SpotBlockBody>();
    body.addComponent<ZR_BlockSectionBody>();
    return body;
}

// The outer area below the block: where a dropped block attaches under this one.
Node& outerAreaNode(Node& parent, BlockTypeEnum type, const std::string& name = "OuterArea") {
    Node& outer = rectChild(parent, name, {150, 20});
    // Keeps the area out of the root's vertical group, which would otherwise stack it like another
    // section and make room for it.
    outer.addComponent<LayoutElement>()->ignoreLayoutFlag = true;
    // Tied to the bottom edge over the whole width, so it follows when the block gets taller or
    // wider.
    setAnchors(outer, {0, 0}, {1, 0});
    auto* outerImage = outer.addComponent<Image>();
    outerImage->raycastTarget = false;
    outerImage->color = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f); // an area, not something to see
    // An operation stands in a header, never in a stack: nothing attaches below it.
    if (type != BlockTypeEnum::operation) outer.addComponent<ZR_SpotOuterArea>();
    return outer;
}

// The order of the steps matters: layOut reads the finished children, and takes the last one for
// the outer area.
void buildBlock(const BlockKind& kind, Node& root) {
    blockRoot(root, kind.type, kind.color, kind.cls);
    // If no component came of the class name, the root is left without sections or outer area, and
    // is not laid out.
    if (!root.getComponentByName(kind.cls)) return;
    for (std::size_t s = 0; s < kind.sections.size(); ++s) {
        const Section& sec = kind.sections[s];
        Node& section = sectionNode(root, "Section" + std::to_string(s));
        Node& header = headerNode(section, kind.type);
        for (std::size_t i = 0; i < sec.header.size(); ++i)
            addItem(header, sec.header[i], static_cast<int>(i));
        if (sec.body) bodyNode(section);
    }
    // Added after the loop, so that it is the last child whatever the number of sections.
    outerAreaNode(root, kind.type);
    if (kind.type == BlockTypeEnum::operation) root.addComponent<ZR_BlockSectionHeader_Operation>();
    layOut(root, kind.type, kind.color);
}

// A frame of the workbench: a block of that type whose first section holds an empty header (and,
// for a trigger, the body its stack hangs in). Frames of blocks with bodies get their bodies and
// outer area from the workbench; the others come with their outer area.
Node& frameTemplate(Node& holder, const std::string& name, BlockTypeEnum type) {
    Node& root = holder.addChild(name);
    // White and without an instruction. Unlike buildBlock, this does not call layOut, so the parts
    // keep the sizes their helpers gave them.
    blockRoot(root, type, {1, 1, 1, 1}, nullptr);
    Node& section = sectionNode(root, "Section0");
    headerNode(section, type);
    if (type == BlockTypeEnum::trigger) bodyNode(section);
    if (type != BlockTypeEnum::condition && type != BlockTypeEnum::loop) outerAreaNode(root, type);
    if (type == BlockTypeEnum::operation) root.addComponent<ZR_BlockSectionHeader_Operation>();
    return root;
}

Node& itemTemplate(Node& holder, const std::string& name, const Item& item) {
    // addItem returns nothing and names the node "Item0", so the new node is fetched as the
    // holder's last child and renamed.
    addItem(holder, item, 0);
    Node& n = *holder.child(holder.childCount() - 1);
    n.setName(name);
    return n;
}

} // namespace

std::string blockTemplatePath(const std::string& cls) {
    // rfind with position 0 only looks at the start of the name, so this is a prefix test:
    // "ZR_Cst_LookAtAndMove" gives "Blocks/Custom/ZR_Cst_LookAtAndMove", and "ZR_Ins_If" gives
    // "Blocks/ZR_Ins_If".
    return cls.rfind("ZR_Cst_", 0) == 0 ? "Blocks/Custom/" + cls : "Blocks/" + cls;
}

void registerBlockTemplates() {
    for (const BlockKind& kind : blockKinds()) {
        // The builder keeps this pointer beyond the loop, which works because the entry belongs to
        // the static table and not to a local copy.
        const BlockKind* s = &kind;
        ResourceRegistry::global().addTemplate(blockTemplatePath(kind.cls),
                                               [s](Node& root) { buildBlock(*s, root); });
    }
}

// The inspector receives plain pointers to nodes in the tree under `holder`, so that tree has to
// outlive their use.
void buildBlockWidgetTemplates(Node& holder, ZR_Inspector& inspector) {
    using T = BlockTypeEnum;
    Node& widgets = holder.addChild("BlockWidgets");
    rectData(widgets);
    inspector.BlockTemplate = &frameTemplate(widgets, "BlockTemplate", T::condition);
    inspector.SimpleTemplate = &frameTemplate(widgets, "SimpleTemplate", T::simple);
    inspector.TriggerTemplate = &frameTemplate(widgets, "TriggerTemplate", T::trigger);
    inspector.OperationTemplate = &frameTemplate(widgets, "OperationTemplate", T::operation);
    inspector.SectionTemplate = &sectionNode(widgets, "SectionTemplate");
    // The two header templates are built alike and differ only in name, as do the two bodies.
    // T::simple here just picks the ordinary header sprite.
    inspector.HeaderTemplate = &headerNode(widgets, T::simple, "HeaderTemplate");
    inspector.HeaderMiddleTemplate = &headerNode(widgets, T::simple, "HeaderMiddleTemplate");
    inspector.BodyEndTemplate = &bodyNode(widgets, "BodyEndTemplate");
    inspector.BodyMiddleTemplate = &bodyNode(widgets, "BodyMiddleTemplate");
    // Any type but operation would do: it makes sure the area gets its ZR_SpotOuterArea.
    inspector.OuterAreaTemplate = &outerAreaNode(widgets, T::simple, "OuterAreaTemplate");
    // The single option is also the default, so index 0 is selected and the width is measured from
    // its text.
    inspector.DropdownTemplate = &itemTemplate(widgets, "DropdownTemplate", choice({"option"}, "option"));
    inspector.InputFieldTemplate = &itemTemplate(widgets, "InputFieldTemplate", input());
    inspector.LabelTextTemplate = &itemTemplate(widgets, "LabelTextTemplate", label("label"));
}

} // namespace avicle
