/*
 * Holds an input field's text and the number parsed from it, both refreshed together by
 * UpdateValues. That runs on enable, on start and when an edit ends, so typing alone does not
 * change what readers of the stored values get.
 */
#include "EngineCore/ZR_BlockSectionHeader_InputField.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Reflection.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ZR_BlockSectionHeader_InputField::reflect(Reflector& r) {
    r.ref("_inputField", _inputField);
    r.method("UpdateValues", &ZR_BlockSectionHeader_InputField::UpdateValues);
}

void ZR_BlockSectionHeader_InputField::Awake() {
    if (!_inputField) _inputField = getComponent<InputField>();
    _spot = getComponentRef<I_ZR_Spot>();
}

void ZR_BlockSectionHeader_InputField::OnEnable() {
    UpdateValues();
    if (_inputField) _inputField->onEndEdit.add(this, [this](std::string) { UpdateValues(); });
}

void ZR_BlockSectionHeader_InputField::Start() {
    UpdateValues();
}

void ZR_BlockSectionHeader_InputField::OnDisable() {
    if (_inputField) _inputField->onEndEdit.removeAll();
}

glm::vec2 ZR_BlockSectionHeader_InputField::Size() {
    return rectSize(node());
}

void ZR_BlockSectionHeader_InputField::UpdateValues() {
    _stringValue = _inputField ? _inputField->text : std::string();
    // Text that does not parse as a number marks the input as text.
    _isText = !ZR_Number::TryParse(_stringValue, _floatValue);
}

} // namespace avicle
