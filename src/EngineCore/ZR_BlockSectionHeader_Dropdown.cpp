/*
 * Keeps the text and number of the chosen option ready in members, so reading the input costs no
 * parsing. UpdateValues is the one place that fills them; it runs on enable, on start and on each
 * change event. refreshDropdownInput covers a choice set without an event.
 */
#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"

#include "EngineCore/ZR_DropdownDynamicResize.h"
#include "EngineCore/ZR_Number.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ZR_BlockSectionHeader_Dropdown::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.method("UpdateValues", &ZR_BlockSectionHeader_Dropdown::UpdateValues);
}

void ZR_BlockSectionHeader_Dropdown::Awake() {
    if (!_dropdown) _dropdown = getComponent<Dropdown>();
    _spot = getComponent<I_ZR_Spot>();
}

void ZR_BlockSectionHeader_Dropdown::OnEnable() {
    UpdateValues();
    if (_dropdown) _dropdown->onValueChanged.add(this, [this](int) { UpdateValues(); });
}

void ZR_BlockSectionHeader_Dropdown::Start() {
    if (auto* resize = getComponent<ZR_DropdownDynamicResize>()) resize->Resize();
    UpdateValues();
}

void ZR_BlockSectionHeader_Dropdown::OnDisable() {
    if (_dropdown) _dropdown->onValueChanged.removeAll();
}

glm::vec2 ZR_BlockSectionHeader_Dropdown::Size() {
    return rectSize(node());
}

void ZR_BlockSectionHeader_Dropdown::UpdateValues() {
    // A missing drop-down or an empty option list gives an empty text.
    _stringValue = _dropdown && !_dropdown->options.empty() ? _dropdown->selectedText() : std::string();
    // The number goes straight into the member whose address storedNumber hands out, so a holder
    // of that pointer sees the new value without asking again.
    _isText = !ZR_Number::TryParse(_stringValue, _floatValue);
}

void refreshDropdownInput(Dropdown& dropdown) {
    // A choice made without notifying reaches neither the block's input nor its width by itself.
    if (auto* input = dropdown.getComponent<ZR_BlockSectionHeader_Dropdown>()) input->UpdateValues();
    if (auto* resize = dropdown.getComponent<ZR_DropdownDynamicResize>()) resize->Resize();
}

} // namespace avicle
