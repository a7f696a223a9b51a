/*
 * Fits an input field's width to its text on each value change while enabled, keeping its height,
 * through a width rule shared with the drop-down's resizer.
 */
#include "EngineCore/ZR_InputFieldDynamicResize.h"

#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "platform/core/Reflection.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

// With a minimum of 70 and an offset of 35, content 20 gives 70 and content 100 gives 135, which a
// maxWidth of 120 cuts to 120. The cap comes last, so a positive maxWidth below the minimum wins.
float dynamicWidth(float content, float minWidth, float offset, float maxWidth) {
    float width = std::max(minWidth, offset + content);
    if (maxWidth > 0.0f && width > maxWidth) width = maxWidth;
    return width;
}

void ZR_InputFieldDynamicResize::reflect(Reflector& r) {
    r.ref("_inputField", _inputField);
    r.field("_minWidth", _minWidth);
    r.field("_offset", _offset);
    r.field("maxWidth", maxWidth);
    r.method("Resize", &ZR_InputFieldDynamicResize::Resize);
}

void ZR_InputFieldDynamicResize::Awake() {
    if (!_inputField) _inputField = getComponent<InputField>();
}

void ZR_InputFieldDynamicResize::OnEnable() {
    if (_inputField) _inputField->onValueChanged.add(this, [this](std::string) { Resize(); });
}

void ZR_InputFieldDynamicResize::OnDisable() {
    if (_inputField) _inputField->onValueChanged.removeAll();
}

void ZR_InputFieldDynamicResize::Resize() {
    if (!_inputField) return;
    const float width = dynamicWidth(_inputField->preferredWidth(), _minWidth, _offset, maxWidth);
    const glm::vec2 size{width, rectSize(node()).y};
    // Edits that leave the width alone, such as short texts under the minimum, cause no new
    // layout.
    if (size == rectSize(node())) return;
    setSize(node(), size);
    // A wider or narrower input makes its header, and so its block, another size.
    ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

} // namespace avicle
