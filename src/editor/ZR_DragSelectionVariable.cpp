/*
 * Drags a variable out of the palette through the base class's CreateBlockAndDrag, which calls
 * Prepare to write the item's label text into the new block's header.
 */
#include "editor/ZR_DragSelectionVariable.h"

#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"

namespace avicle {

using namespace engine;

void ZR_DragSelectionVariable::Awake() {
    ZR_DragSelectionBlock::Awake();
    _text = ZR_Text::GetZRTextInChildren(&node());
}

void ZR_DragSelectionVariable::OnDrag() {
    CreateBlockAndDrag(true);
}

void ZR_DragSelectionVariable::Prepare(Node& block) {
    // The first item of the first header names the variable.
    Node* section = block.childCount() > 0 ? block.child(0) : nullptr;
    // A block without this nesting ends in a null item and is dragged unnamed.
    Node* header = section && section->childCount() > 0 ? section->child(0) : nullptr;
    Node* item = header && header->childCount() > 0 ? header->child(0) : nullptr;
    if (item) showVariableName(*item, _text ? _text->text() : std::string());
}

} // namespace avicle
