#include "EngineCore/ZR_BlockSectionHeader_Operation.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

void ZR_BlockSectionHeader_Operation::reflect(engine::Reflector& r) {
    r.field("_isText", _isText);
}

void ZR_BlockSectionHeader_Operation::Awake() {
    _block = getComponent<I_ZR_Block>();
    _instruction = getComponent<I_ZR_Instruction>();
}

glm::vec2 ZR_BlockSectionHeader_Operation::Size() {
    return engine::rectSize(node());
}

std::string ZR_BlockSectionHeader_Operation::StringValue() {
    return _instruction ? _instruction->Operation() : std::string();
}

float ZR_BlockSectionHeader_Operation::FloatValue() {
    float value = 0.0f;
    _isText = !ZR_Number::TryParse(StringValue(), value);
    return _isText ? 0.0f : value;
}

// One evaluation gives both the text and the number: nested operations cost what they hold,
// and a random draw's text and number agree.
ZR_InputValues ZR_BlockSectionHeader_Operation::InputValues() {
    std::string text = StringValue();
    float value = 0.0f;
    _isText = !ZR_Number::TryParse(text, value);
    return {std::move(text), value, _isText};
}

} // namespace avicle
