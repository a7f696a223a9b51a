/*
 * Builds the block-programming screen: a palette of block pictures on the left, a scrolling
 * workspace in the middle and the drone's view on the right. Pictures in the palette remember the
 * full template they were made from, and blocks dragged out of it go through the drag-and-drop
 * manager, its pointer container and its ghost block. Play and Stop go to the execution manager,
 * while the workspace's environment holds the target object on the drone that programs act on.
 * Pop-up menus share the node of the managers and lie above the rest.
 */
#include "scenes/ProgrammingScene.h"

#include "app/SceneOrientation.h"
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/ZR_AudioManager.h"
#include "EngineCore/ZR_BlockSection.h"
#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockUtils.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_GhostBlock.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/CustomScrollRect.h"
#include "editor/ZR_Canvas.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_DragSelectionBlock.h"
#include "editor/ZR_DragSelectionVariable.h"
#include "editor/ZR_Inspector.h"
#include "editor/ZR_LastProgramKeeper.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_SpotProgEnvViewport.h"
#include "editor/ZR_SpotProgrammingEnv.h"
#include "editor/ZR_UI_BlocksSelectionViewer.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "editor/ZR_UI_BlockContextMenu.h"
#include "editor/ZR_UI_NewVariablePanel.h"
#include "editor/ZR_UI_PanelCancel.h"
#include "editor/ZR_UI_SaveLoadContextMenu.h"
#include "editor/ZR_UI_SelectionBlock.h"
#include "editor/ZR_UI_SelectionBlockChoices.h"
#include "editor/ZR_UI_SelectionButton.h"
#include "editor/ZR_UI_SelectionPanel.h"
#include "editor/ZR_UI_VariableViewer.h"
#include "flight/DroneMovement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/AppWidgets.h"
#include "scenes/BlockTemplates.h"
#include "scenes/BuildIndices.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

// Where the drone's view begins, as a share of the screen's width.
constexpr float kDroneViewLeft = 0.71f;
// Palette pictures are smaller than the blocks they make.
constexpr float kPictureScale = 0.62f;

const glm::vec4 kBoard{0.93f, 0.95f, 0.98f, 1.0f};
const glm::vec4 kWorkspace{0.98f, 0.98f, 1.0f, 1.0f};

// One section of the palette. The name heads the panel and labels its button, the colour tints
// both, and each block is a class name that selects a template and names its picture. The pointers
// refer to string literals, so nothing here has to free them.
struct Category {
    const char* name;
    glm::vec4 colour;
    std::vector<const char*> blocks;
};

// Made at the first call and shared from then on. The order matters: panels and buttons both
// follow it and are paired by index. The name "Variables" is also compared in buildPalette and
// spelled out in a node path in buildProgramming, so renaming it means changing all three.
const std::vector<Category>& categories() {
    static const std::vector<Category> all = {
        {"Events", {1.0f, 0.75f, 0.10f, 1.0f}, {"ZR_Ins_WhenPlayClicked", "ZR_Ins_WhenKeyPressed", "ZR_Ins_WhenJoystickKeyPressed"}},
        {"Motion",
         {0.30f, 0.55f, 1.0f, 1.0f},
         {"ZR_Ins_MoveForward", "ZR_Ins_MoveBackward", "ZR_Ins_MoveUp", "ZR_Ins_MoveDown", "ZR_Ins_TurnDirection",
          "ZR_Ins_RotateAxis", "ZR_Ins_TranslateToPosition", "ZR_Ins_SlideForward", "ZR_Cst_LookAtAndMove",
          "ZR_Ins_SpacecraftShoot"}},
        {"Control",
         {1.0f, 0.55f, 0.10f, 1.0f},
         {"ZR_Ins_Repeat", "ZR_Ins_RepeatForever", "ZR_Ins_RepeatUntil", "ZR_Ins_If", "ZR_Ins_IfElse", "ZR_Ins_Wait",
          "ZR_Ins_BreakLoop", "ZR_Ins_Return"}},
        {"Operators",
         {0.35f, 0.75f, 0.35f, 1.0f},
         {"ZR_Op_Sum", "ZR_Op_Multiply", "ZR_Op_Random", "ZR_Op_Equal", "ZR_Op_BiggerThan", "ZR_Op_And", "ZR_Op_Or",
          "ZR_Op_Not", "ZR_Op_Nand", "ZR_Op_Nor", "ZR_Op_Xor", "ZR_Op_Xnor", "ZR_Op_KeyPressed",
          "ZR_Op_JoystickKeyPressed"}},
        {"Variables", {1.0f, 0.45f, 0.20f, 1.0f}, {"ZR_Ins_SetVariable", "ZR_Ins_AddVariable"}},
        {"Sound", {0.80f, 0.35f, 0.80f, 1.0f}, {"ZR_Ins_PlaySound"}},
        {"Looks", {0.60f, 0.40f, 1.0f, 1.0f}, {"ZR_Ins_ChangeColor"}},
    };
    return all;
}

// The child gets its rectangle data here, before callers set anchors, pivot and size on it.
Node& rectNode(Node& parent, const std::string& name) {
    Node& n = parent.addChild(name);
    rectData(n);
    return n;
}

// With size control and forced expansion off, the children keep their own sizes and the group only
// places them one below another. The group is returned so that a caller can adjust it further, as
// selectionPanel does.
LayoutGroup& stackVertically(Node& n, float spacing, float pad) {
    auto* g = n.addComponent<VerticalLayoutGroup>();
    g->spacing = spacing;
    // The padding is in whole units, so a fraction in pad is cut off.
    const int p = static_cast<int>(pad);
    g->padding = RectOffset{p, p, p, p};
    g->childControlWidth = g->childControlHeight = false;
    g->childForceExpandWidth = g->childForceExpandHeight = false;
    return *g;
}

// A text field tinted and edged, so that it shows where to type on a white panel.
InputField& shownField(InputField& field) {
    // The field's node must already carry an Image. The same field is returned, so the call can be
    // wrapped round textField.
    field.node().getComponent<Image>()->color = {0.90f, 0.93f, 0.98f, 1.0f};
    auto* edge = field.node().addComponent<Outline>();
    edge->effectColor = kSky;
    edge->effectDistance = {2.0f, -2.0f};
    return field;
}

// The pop-up menus over everything else: the cancel panel behind them, then the block menu and
// the save/load menu, all hidden until a menu opens.
void buildMenus(Node& managers, ZR_UI_ContextMenuManager& contextMenus) {
    // The node that already holds the manager components becomes the menus' canvas as well. Its
    // sorting order of 10 lies above the 1 given to the drone's canvas.
    rectData(managers);
    managers.addComponent<Canvas>()->sortingOrder = 10;
    // Scaled like the editor, so that a menu fits a small screen as the editor does.
    scaleToScreen(managers);
    managers.addComponent<GraphicRaycaster>();

    // Made before the menus, so that it lies behind them while covering the editor.
    Node& cancel = rectNode(managers, "PanelCancel");
    setAnchors(cancel, {0, 0}, {1, 1});
    // With the anchors in opposite corners the size is an addition to the parent's, so zero means
    // exactly as large as the canvas.
    setSizeDelta(cancel, {0, 0});
    setAnchoredPosition(cancel, {0, 0});
    cancel.addComponent<Image>()->color = {0, 0, 0, 0.25f};
    cancel.addComponent<ZR_UI_PanelCancel>();
    // Only hidden, not removed: the context menu manager keeps the pointer below to find it again.
    cancel.setActive(false);
    contextMenus.panelCancel = &cancel;

    // Wide enough for the longest instruction name on one line ("WhenJoystickKeyPressed").
    Node& blockMenu = card(managers, "BlockContextMenu", {0, 0}, {0, 0}, {320, 190}, {1, 1, 1, 1});
    // The anchor is the canvas's lower left corner and the pivot the menu's upper left one, so a
    // position names the point from which the menu opens down and to the right.
    setPivot(blockMenu, {0, 1});
    label(blockMenu, "Title", "", 22, {0, 1}, {10, -8}, {300, 30}, kInk);
    auto* block = blockMenu.addComponent<ZR_UI_BlockContextMenu>();
    // The buttons are 40 high and start 48 apart, which leaves gaps of 8. The last one ends at 140
    // + 40 = 180, inside the card's 190.
    colourButton(blockMenu, "Duplicate", "Duplicate", {0, 1}, {10, -44}, {300, 40}, kLeaf, block, "Duplicate", "", 20);
    colourButton(blockMenu, "Delete", "Delete", {0, 1}, {10, -92}, {300, 40}, kBerry, block, "Delete", "", 20);
    colourButton(blockMenu, "Cancel", "Cancel", {0, 1}, {10, -140}, {300, 40}, kSlate, block, "Cancel", "", 20);
    blockMenu.setActive(false);

    Node& saveMenu = card(managers, "SaveLoadContextMenu", {0.5f, 0.5f}, {0, 0}, {420, 460}, {1, 1, 1, 1});
    label(saveMenu, "Title", "Programs", 26, {0.5f, 1}, {0, -10}, {400, 34}, kInk);
    auto* save = saveMenu.addComponent<ZR_UI_SaveLoadContextMenu>();
    Node& list = rectNode(saveMenu, "List");
    setAnchors(list, {0.5f, 1}, {0.5f, 1});
    setPivot(list, {0.5f, 1});
    setSize(list, {400, 260});
    setAnchoredPosition(list, {0, -50});
    list.addComponent<RectMask2D>();
    Node& listContent = rectNode(list, "Content");
    // Hangs from the top edge at the list's full width. The fitter added below sets the height
    // from the rows, so the zero here is only a start.
    setAnchors(listContent, {0, 1}, {1, 1});
    setPivot(listContent, {0.5f, 1});
    setSizeDelta(listContent, {0, 0});
    stackVertically(listContent, 4, 4);
    listContent.addComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // Lets all rows be off at once, so that no program has to be chosen.
    listContent.addComponent<ToggleGroup>()->allowSwitchOff = true;
    Node& item = card(listContent, "Item", {0, 1}, {0, 0}, {392, 34}, {0.90f, 0.93f, 0.98f, 1});
    auto* itemToggle = item.addComponent<Toggle>();
    // Off in the pattern, so that a row copied from it does not begin as the chosen one.
    itemToggle->isOn = false;
    itemToggle->targetGraphic = item.getComponent<Image>();
    // The chosen program stands out of the list.
    Node& chosen = fill(item, "Chosen", 2.0f);
    auto* chosenImage = chosen.addComponent<Image>();
    chosenImage->sprite = "panel";
    chosenImage->type = Image::Type::Sliced;
    chosenImage->color = {kSky.x, kSky.y, kSky.z, 0.45f};
    // Presses have to reach the row's own image below, which is the toggle's target; the label
    // gives them up for the same reason.
    chosenImage->raycastTarget = false;
    // This graphic shows the toggle's state, while targetGraphic is the one that reacts to the
    // press.
    itemToggle->graphic = chosenImage;
    label(item, "Label", "", 20, kInk).raycastTarget = false;
    // The pattern for the rows is no program itself, so it stays out of sight.
    item.setActive(false);
    save->itemToggleTemplate = &item;

    save->fileInputField = &shownField(textField(saveMenu, "FileName", "program name", {0.5f, 0}, {0, 80}, {400, 40}));
    // A program's name may say what it does ("square then land.ZR"): the field scrolls as it is typed.
    save->fileInputField->characterLimit = 40;
    // Makes an empty row for buttons at the foot of the menu. All three rows made with it take the
    // same place, so only one should be active at a time; the menu begins with the default one.
    auto buttons = [&](const std::string& name) -> Node& {
        Node& p = rectNode(saveMenu, name);
        setAnchors(p, {0.5f, 0}, {0.5f, 0});
        setPivot(p, {0.5f, 0});
        setSize(p, {400, 50});
        setAnchoredPosition(p, {0, 14});
        return p;
    };
    Node& defaults = buttons("DefaultButtons");
    // Four buttons of 94 with steps of 102 fill the row exactly: the last begins at 306 and ends
    // at 400. Save and Delete here only ask, through ConfirmSave and ConfirmDelete; the methods
    // that do the work are bound to the Yes buttons further down.
    colourButton(defaults, "Save", "Save", {0, 0.5f}, {0, 0}, {94, 44}, kLeaf, save, "ConfirmSave", "", 18);
    colourButton(defaults, "Load", "Load", {0, 0.5f}, {102, 0}, {94, 44}, kSlate, save, "Load", "", 18);
    colourButton(defaults, "Delete", "Delete", {0, 0.5f}, {204, 0}, {94, 44}, kBerry, save, "ConfirmDelete", "", 18);
    colourButton(defaults, "Cancel", "Cancel", {0, 0.5f}, {306, 0}, {94, 44}, kSlate, save, "Cancel", "", 18);
    Node& confirmDelete = buttons("ConfirmDelete");
    label(confirmDelete, "Question", "Delete?", 20, {0, 0.5f}, {0, 0}, {180, 44}, kInk);
    // Bound to Delete itself, past the question. The No button in either confirming row calls
    // CancelConfirm, not Cancel, which belongs to the menu as a whole.
    colourButton(confirmDelete, "Yes", "Yes", {0, 0.5f}, {196, 0}, {94, 44}, kBerry, save, "Delete", "", 18);
    colourButton(confirmDelete, "No", "No", {0, 0.5f}, {306, 0}, {94, 44}, kSlate, save, "CancelConfirm", "", 18);
    confirmDelete.setActive(false);
    Node& confirmReplace = buttons("ConfirmReplace");
    label(confirmReplace, "Question", "Replace?", 20, {0, 0.5f}, {0, 0}, {180, 44}, kInk);
    colourButton(confirmReplace, "Yes", "Yes", {0, 0.5f}, {196, 0}, {94, 44}, kLeaf, save, "Save", "", 18);
    colourButton(confirmReplace, "No", "No", {0, 0.5f}, {306, 0}, {94, 44}, kSlate, save, "CancelConfirm", "", 18);
    confirmReplace.setActive(false);
    // The component gets all three rows, since it has to swap one for another as questions come
    // and go.
    save->panelDefaultButtonsGO = &defaults;
    save->panelConfirmDeleteGO = &confirmDelete;
    save->panelConfirmReplaceGO = &confirmReplace;
    saveMenu.setActive(false);
}

// An inert picture of a block template: what the palette shows and drags.
Node& picture(Engine& e, Node& panel, const std::string& cls, bool variable) {
    // The template is shared: the copy made next is the one that gets stripped, and the template
    // itself stays whole.
    Node* tpl = e.resources().loadTemplate(blockTemplatePath(cls));
    Node& item = e.instantiate(*tpl, &panel);
    item.setName(cls);
    // The order counts: the copy first loses its engine components, then gets those of the
    // selection menu, and only then is its ZR_UI_SelectionBlock looked up and used.
    ZR_BlockUtils::RemoveEngineComponents(item);
    ZR_BlockUtils::AddSelectionMenuComponents(item);
    // Points back at the full template, because the picture no longer has the parts a working
    // block needs.
    item.getComponent<ZR_UI_SelectionBlock>()->blockTemplate = tpl;
    item.addComponent<ZR_UI_SelectionBlockChoices>();
    // The argument true takes in inactive children, so a field that is hidden now cannot be typed
    // in later either.
    for (InputField* f : item.getComponentsInChildren<InputField>(true))
        f->interactable = false;
    for (Dropdown* d : item.getComponentsInChildren<Dropdown>(true))
        d->interactable = false;
    if (variable)
        item.addComponent<ZR_DragSelectionVariable>();
    else
        item.addComponent<ZR_DragSelectionBlock>();
    // A block 100 wide shows as 62. The layout groups round the pictures have childScaleWidth and
    // childScaleHeight on, so they reckon with the smaller size.
    item.setLocalScale(glm::vec3(kPictureScale));
    return item;
}

// The node takes the category's name, which makes it part of the path by which buildProgramming
// finds the new-variable panel.
Node& selectionPanel(Node& content, const Category& c) {
    Node& p = rectNode(content, c.name);
    setPivot(p, {0, 1});
    setSize(p, {300, 100});
    auto& g = stackVertically(p, 8.0f, 10.0f);
    // Without this the stack would leave room for the pictures at their full size and show wide
    // gaps.
    g.childScaleWidth = g.childScaleHeight = true;
    p.addComponent<ZR_UI_SelectionPanel>();
    Text& title = label(p, "Title", c.name, 22, {0, 1}, {0, 0}, {280, 30}, readableOnWhite(c.colour), 3);
    title.raycastTarget = false;
    return p;
}

// One variable's row: its palette item (a variable block naming it) and its value field.
Node& variableRowTemplate(Engine& e, Node& parent) {
    // Both the row and the parent it is given are inactive, so the pattern is neither drawn nor
    // run.
    Node& row = rectNode(parent, "VariableRow");
    setPivot(row, {0, 1});
    setSize(row, {290, 44});
    auto* h = row.addComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    // The picture and the field keep their own sizes; the group sets them side by side, 10 apart.
    h->childControlWidth = h->childControlHeight = false;
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    h->childScaleWidth = h->childScaleHeight = true;
    h->childAlignment = TextAnchor::MiddleLeft;
    // The last argument chooses the drag component for variables in place of the one for plain
    // blocks.
    picture(e, row, "ZR_Op_Variable", true);
    InputField& value = textField(row, "Value", "0", {0, 1}, {0, 0}, {110, 36}, 20);
    value.text = "0";
    row.addComponent<ZR_UI_VariableViewer>();
    row.setActive(false);
    return row;
}

void buildPalette(Scene& scene, Node& canvas, Node& variablesTemplates) {
    Engine& e = scene.engine();
    Node& palette = card(canvas, "Palette", {0, 1}, {10, -10}, {390, 700}, kBoard);
    // Replaces the card's fixed height with one that follows the canvas: anchored from bottom to
    // top, it is 20 shorter than its parent. On a canvas 720 high that gives 700, with 10 free
    // above and below.
    setAnchors(palette, {0, 0}, {0, 1});
    setPivot(palette, {0, 1});
    setSizeDelta(palette, {390, -20});
    setAnchoredPosition(palette, {10, -10});

    // The palette's blocks: one panel per category in a scroll view.
    Node& blocks = rectNode(palette, "Blocks");
    setAnchors(blocks, {0, 0}, {1, 1});
    setPivot(blocks, {0, 1});
    // Leaves 10 at either side and at the bottom, and 120 at the top: 10 of margin, 100 for the
    // category buttons and 10 below them.
    setSizeDelta(blocks, {-20, -130});
    setAnchoredPosition(blocks, {10, -120});
    auto* blocksImage = blocks.addComponent<Image>();
    blocksImage->color = {1, 1, 1, 1};
    blocks.addComponent<RectMask2D>();
    Node& content = rectNode(blocks, "Content");
    setAnchors(content, {0, 1}, {0, 1});
    setPivot(content, {0, 1});
    // Only a starting size, as the fitter below works out both width and height from the panels.
    setSize(content, {370, 600});
    stackVertically(content, 6.0f, 4.0f);
    auto* fit = content.addComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = blocks.addComponent<CustomScrollRect>();
    scroll->content = &content;
    // Clamped stops the content at its edges, and without inertia it halts as soon as the finger
    // does.
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    blocks.addComponent<ZR_UI_BlocksSelectionViewer>();

    // Filled in the order of the categories, so that the button with index i can take panel i.
    std::vector<ZR_UI_SelectionPanel*> panels;
    for (const Category& c : categories()) {
        Node& p = selectionPanel(content, c);
        panels.push_back(p.getComponent<ZR_UI_SelectionPanel>());
        // Compared as a std::string, since == on two plain character pointers would compare
        // addresses and not the text.
        if (std::string(c.name) == "Variables") {
            // The new-variable panel: a caption, the name field and the create button.
            Node& create = rectNode(p, "NewVariablePanel");
            setPivot(create, {0, 1});
            // The parts fill the width of 336: the caption ends at 46, the field runs from 50 to
            // 240 and the button from 246 to 336.
            setSize(create, {336, 44});
            label(create, "Caption", "new", 20, {0, 0.5f}, {0, 0}, {46, 36}, kInk, 3).raycastTarget = false;
            InputField& name = shownField(textField(create, "Name", "name", {0, 0.5f}, {50, 0}, {190, 36}, 20));
            name.text = "";
            colourButton(create, "Create", "Create", {0, 0.5f}, {246, 0}, {90, 36}, c.colour, nullptr, "", "", 18);
            // The row pattern goes under the hidden templates node, not into the palette.
            create.addComponent<ZR_UI_NewVariablePanel>()->variablePanelTemplate =
                &variableRowTemplate(e, variablesTemplates);
        }
        // Added after the new-variable panel, so that in the Variables section the pictures stack
        // below it.
        for (const char* cls : c.blocks)
            picture(e, p, cls, false);
    }

    // The category buttons: one per panel, and "All".
    Node& buttons = rectNode(palette, "Categories");
    setAnchors(buttons, {0, 1}, {1, 1});
    setPivot(buttons, {0, 1});
    setSizeDelta(buttons, {-20, 100});
    setAnchoredPosition(buttons, {10, -10});
    const auto& cats = categories();
    // Runs one turn past the last category to make the "All" button. On that turn cats[i] does not
    // exist, so each use of it is guarded by the test of all.
    for (std::size_t i = 0; i <= cats.size(); ++i) {
        const bool all = i == cats.size();
        const std::string name = all ? "All" : cats[i].name;
        const glm::vec4 colour = all ? kSlate : cats[i].colour;
        // Four to a row across the palette, wide enough for "Operators" with room at its ends.
        const float x = static_cast<float>(i % 4) * 93.0f, y = -static_cast<float>(i / 4) * 50.0f;
        // With i = 5 the place is x = 93, y = -50, the second button of the second row. Four
        // buttons reach 3 * 93 + 89 = 368, within the 370 between the palette's margins.
        Button& b = colourButton(buttons, name, name, {0, 1}, {x, y}, {89, 44}, colour, nullptr, "", "", 15);
        // Position follows the pivot once more, so that x and y name the button's upper left
        // corner.
        setPivot(b.node(), {0, 1});
        setAnchoredPosition(b.node(), {x, y});
        auto* toggle = b.node().addComponent<ZR_UI_SelectionButton>();
        // "All" has no panel of its own, so its selectionPanel is left alone.
        if (!all) toggle->selectionPanel = panels[i];
    }
}

// The placeholder where a dragged block would land: a grey block with one empty header.
Node& ghostBlock(Scene& scene) {
    // Begins as a root of the scene and is handed to the drag-and-drop manager by pointer.
    Node& ghost = scene.createNode("GhostBlock");
    rectData(ghost);
    setPivot(ghost, {0, 1});
    setSize(ghost, {150, 50});
    ghost.addComponent<ZR_GhostBlock>();
    // Partly transparent, so that it reads as a place and not as a block of the program.
    ghost.addComponent<ZR_BlockVerticalLayout>()->blockColor = {0.55f, 0.60f, 0.70f, 0.55f};
    Node& section = rectNode(ghost, "Section0");
    setAnchors(section, {0, 1}, {0, 1});
    setPivot(section, {0, 1});
    setSize(section, {150, 50});
    Node& header = rectNode(section, "Header");
    setAnchors(header, {0, 1}, {0, 1});
    setPivot(header, {0, 1});
    setSize(header, {150, 50});
    auto* image = header.addComponent<Image>();
    image->sprite = "block_header";
    // The ghost must not catch the pointer, or it would hide the block or gap underneath from the
    // drag.
    image->raycastTarget = false;
    header.addComponent<ZR_BlockSectionHeader>()->minHeight = 50.0f;
    section.addComponent<ZR_BlockSection>();
    return ghost;
}

// Pointers gathered on the way are wired into parts built later, so the steps cannot be shuffled
// freely. The drone's target must exist before the workspace, the inspector before the widget
// templates, the hidden node before the palette, and the palette before its new-variable panel is
// looked up by path.
void buildProgramming(Scene& scene) {
    Engine& e = scene.engine();
    scene.createNode("Orientation").addComponent<SceneOrientation>();

    Node& floor = scene.createNode("Floor");
    // One unit high and centred at -0.5, so its top is at y = 0. It is given a collider and
    // nothing to draw it with.
    floor.addComponent<BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
    floor.setLocalPosition({0.0f, -0.5f, 0.0f});

    // The programs move the drone's node directly: its own flight model stays off.
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setLocalPosition({0.0f, 1.0f, 0.0f});
    drone.getComponent<DroneMovement>()->setEnabled(false);
    // Kinematic, so that gravity and collisions do not move the drone while a program sets its
    // place.
    drone.getComponent<Rigidbody>()->isKinematic = true;
    auto* target = drone.addComponent<ZR_TargetObject>();

    // The drone's view fills the right of the screen.
    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    // From 2.6 up and 4 behind, a view tilted 20 degrees down has fallen by about 1.46 where the
    // drone stands. Its middle passes at about 1.14, just above the drone's height of 1.
    camera.setLocalPosition({0.0f, 2.6f, -4.0f});
    camera.setLocalEulerAngles({20.0f, 0.0f, 0.0f});
    auto* droneView = camera.addComponent<Camera>();
    // Given as shares of the screen: left edge at 0.71, width 0.29. On a screen 1280 wide the view
    // begins near 909.
    droneView->viewportRect = {kDroneViewLeft, 0.0f, 1.0f - kDroneViewLeft, 1.0f};
    droneView->backgroundColor = {0.55f, 0.75f, 0.95f, 1.0f};

    // The editor's own camera sees only its canvas (under the camera render modes), far from the
    // drone's world.
    Node& editorCameraNode = scene.createNode("Editor Camera");
    editorCameraNode.setLocalPosition({0.0f, 0.0f, -500.0f});
    auto* editorCamera = editorCameraNode.addComponent<Camera>();
    editorCamera->depth = 1.0f;
    // No layer is in the mask, so this camera draws none of the scene's objects.
    editorCamera->cullingMask = 0;

    Node& managers = scene.createNode("Managers");
    managers.addComponent<ZR_MainEventsManager>();
    auto* execution = managers.addComponent<ZR_ExecutionManager>();
    auto* variables = managers.addComponent<ZR_VariablesManager>();
    auto* audio = managers.addComponent<ZR_AudioManager>();
    auto* source = managers.addComponent<AudioSource>();
    // Keeps the source silent until something asks it for a sound.
    source->playOnAwake = false;
    audio->source = source;
    audio->audiosArray = {AudioClip::tone("Beep", 880.0f, 0.2f), AudioClip::tone("Boop", 440.0f, 0.3f),
                          AudioClip::tone("Buzz", 220.0f, 0.5f)};
    auto* inspector = managers.addComponent<ZR_Inspector>();
    // The inspector works with the editor's camera, not with the one that films the drone.
    inspector->_camera = editorCamera;
    auto* contextMenus = managers.addComponent<ZR_UI_ContextMenuManager>();

    // The editor: palette on the left, the workspace in the middle, the dragged things on top.
    Node& canvas = overlayCanvas(scene, "Canvas");
    canvas.addComponent<ZR_Canvas>();
    Node& backdrop = card(canvas, "Backdrop", {0, 0}, {0, 0}, {100, 100}, {0.19f, 0.30f, 0.47f, 1.0f});
    // Stretches over the share of the screen left of the drone's view; the 100 by 100 passed to
    // card is replaced.
    setAnchors(backdrop, {0, 0}, {kDroneViewLeft, 1});
    setPivot(backdrop, {0, 0});
    setSizeDelta(backdrop, {0, 0});
    setAnchoredPosition(backdrop, {0, 0});
    backdrop.getComponent<Image>()->sprite = "";
    backdrop.getComponent<Image>()->raycastTarget = false;

    // An inactive parent keeps whatever is put under it inactive, which is what the patterns need.
    Node& hidden = scene.createNode("Templates");
    hidden.setActive(false);
    buildPalette(scene, canvas, hidden);
    buildBlockWidgetTemplates(hidden, *inspector);

    // The workspace: a programming environment in a scroll view (the view is its own viewport).
    Node& area = rectNode(canvas, "Environment");
    setAnchors(area, {0, 0}, {kDroneViewLeft, 1});
    setPivot(area, {0, 1});
    // The width is 0.71 of the canvas less 420: 410 on the left for the palette with its margins,
    // and 10 free on the right. A canvas 1280 wide leaves about 489.
    setSizeDelta(area, {-420, -20});
    setAnchoredPosition(area, {410, -10});
    auto* areaImage = area.addComponent<Image>();
    areaImage->sprite = "panel";
    areaImage->type = Image::Type::Sliced;
    areaImage->color = kWorkspace;
    area.addComponent<Canvas>();
    auto* areaRaycaster = area.addComponent<GraphicRaycaster>();
    area.addComponent<CanvasGroup>();
    area.addComponent<RectMask2D>();
    area.addComponent<ZR_SpotProgEnvViewport>();
    Node& content = rectNode(area, "Content");
    setAnchors(content, {0, 1}, {0, 1});
    setPivot(content, {0, 1});
    // A fixed size, unlike the palette's content, so there is room to lay out blocks in both
    // directions.
    setSize(content, {2000.0f, 2000.0f});
    auto* contentImage = content.addComponent<Image>();
    // Fully transparent yet still an image, so presses on an empty spot of the workspace have
    // something to land on.
    contentImage->color = {1, 1, 1, 0};
    content.addComponent<ZR_SpotProgrammingEnv>();
    // The link between editor and drone: programs in this environment act on the target object
    // given here.
    content.addComponent<ZR_ProgrammingEnv>()->targetObject = target;
    // The program left here comes back at the next visit.
    content.addComponent<ZR_LastProgramKeeper>();
    auto* areaScroll = area.addComponent<CustomScrollRect>();
    areaScroll->content = &content;
    areaScroll->movementType = ScrollRect::MovementType::Clamped;
    areaScroll->inertia = false;
    (void)areaRaycaster;

    // Whatever is dragged hangs under this container, which follows the pointer.
    Node& dragged = rectNode(canvas, "DraggedObjects");
    // Has no size of its own, so only its position counts. Being added to the canvas after the
    // palette and the workspace, it draws over both.
    setAnchors(dragged, {0, 0}, {0, 0});
    setSize(dragged, {0, 0});
    dragged.addComponent<ZR_Pointer>();

    Node& ghost = ghostBlock(scene);
    auto* dragDrop = managers.addComponent<ZR_DragDropManager>();
    dragDrop->draggedObjectsTransform = &dragged;
    dragDrop->_ghostBlock = &ghost;
    auto* raycaster = managers.addComponent<ZR_Raycaster>();
    // Only the editor canvas's raycaster is listed here.
    raycaster->raycasters.emplace_back(canvas.getComponent<GraphicRaycaster>());
    // The event system is looked for among the scene's roots. If none is found the field keeps its
    // value, and if there are several the last one wins.
    for (const auto& r : scene.roots())
        if (auto* events = r->getComponent<EventSystem>()) raycaster->eventSystem = events;
    // Stays null when the path finds nothing. The path repeats the node names given in
    // buildPalette, so the two have to change together.
    variables->newVariablePanel = nullptr;
    if (Node* create = canvas.find("Palette/Blocks/Content/Variables/NewVariablePanel"))
        variables->newVariablePanel = create->getComponent<ZR_UI_NewVariablePanel>();

    // The drone's view: Play and Stop above it, the six-button joystick below.
    Node& view = overlayCanvas(scene, "DroneCanvas", 1);
    Node& bar = rectNode(view, "Bar");
    // Spans the width of the drone's view at the top of the screen, so the buttons stay centred
    // over the drone.
    setAnchors(bar, {kDroneViewLeft, 1}, {1, 1});
    setPivot(bar, {0.5f, 1});
    setSizeDelta(bar, {0, 80});
    setAnchoredPosition(bar, {0, 0});
    // Two buttons 130 wide, centred 75 to either side of the middle, leave a gap of 20 between
    // them.
    colourButton(bar, "Play", "Play", {0.5f, 0.5f}, {-75.0f, 0.0f}, {130.0f, 56.0f}, kLeaf, execution, "Play");
    colourButton(bar, "Stop", "Stop", {0.5f, 0.5f}, {75.0f, 0.0f}, {130.0f, 56.0f}, kBerry, execution, "Stop");
    // The way back to the menu, under Play and clear of the drone.
    colourButton(view, "Menu", "Menu", {kDroneViewLeft, 1.0f}, {108.0f, -115.0f}, {130.0f, 50.0f}, kSlate,
                 canvas.getComponent<ZR_Canvas>(), "SceneSwitch", "Main", 24);

    Node& joystick = panel(view, "VirtualJoystick", {1.0f, 0.0f}, {-20.0f, 20.0f}, {300.0f, 200.0f}, "");
    Node& buttons = joystick.addChild("Buttons");
    rectData(buttons);
    setAnchors(buttons, {0, 0}, {1, 1});
    setSizeDelta(buttons, {0, 0});
    // Three to a row, counted from the lower left, so 1 to 3 form the bottom row. With i = 4,
    // button 5, both remainder and quotient are 1 and the place is (105, 105). Steps of 95 leave
    // 10 between buttons 85 wide.
    for (int i = 0; i < 6; ++i) {
        Node& b = panel(buttons, "Button" + std::to_string(i + 1), {0.0f, 0.0f},
                        {10.0f + (i % 3) * 95.0f, 10.0f + (i / 3) * 95.0f}, {85.0f, 85.0f}, "joystick_button");
        b.addComponent<ZR_VirtualJoystickButton>();
        auto* image = b.getComponent<Image>();
        if (image) image->color = {1.0f, 1.0f, 1.0f, 0.75f};
        // The number gives up presses so that they reach the button under it.
        label(b, "Number", std::to_string(i + 1), 30, kInk).raycastTarget = false;
    }
    joystick.addComponent<ZR_VirtualJoystick>();

    // Called with the same node that carries the managers, which has been an ordinary node up to
    // here.
    buildMenus(managers, *contextMenus);
    // The save/load menu opens for the workspace's environment.
    colourButton(view, "SaveLoad", "Save/Load", {kDroneViewLeft, 1.0f}, {108.0f, -175.0f}, {130.0f, 50.0f}, kSlate,
                 content.getComponent<ZR_ProgrammingEnv>(), "OpenContextMenu", "", 20);
}

} // namespace

// The name and build index match the menu's entry for this scene. Run this before the placeholders
// are registered, so that the name is already taken by then.
void registerProgrammingScene() {
    SceneRegistry::global().add("Programming", buildProgramming, BuildIndex::Programming);
}

} // namespace avicle
