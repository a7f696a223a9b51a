#include "EngineCore/ZR_DropdownDynamicResize.h"

#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_InputFieldDynamicResize.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void ZR_DropdownDynamicResize::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.field("_minWidth", _minWidth);
    r.field("_offset", _offset);
    r.field("maxWidth", maxWidth);
    r.method("Resize", &ZR_DropdownDynamicResize::Resize);
}

void ZR_DropdownDynamicResize::Awake() {
    if (!_dropdown) _dropdown = getComponent<Dropdown>();
}

void ZR_DropdownDynamicResize::Start() {
    Resize();
}

void ZR_DropdownDynamicResize::OnEnable() {
    if (_dropdown) _dropdown->onValueChanged.add(this, [this](int) { Resize(); });
}

void ZR_DropdownDynamicResize::OnDisable() {
    if (_dropdown) _dropdown->onValueChanged.removeAll();
}

void ZR_DropdownDynamicResize::Resize() {
    if (!_dropdown) return;
    // The caption shows the chosen option's text; measure that text as the caption draws it.
    const float content =
        _dropdown->captionText ? _dropdown->captionText->preferredWidthOf(_dropdown->selectedText()) : 0.0f;
    const glm::vec2 size{dynamicWidth(content, _minWidth, _offset, maxWidth), rectSize(node()).y};
    if (size == rectSize(node())) return;
    setSize(node(), size);
    // A wider or narrower input makes its header, and so its block, another size.
    ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

} // namespace avicle
