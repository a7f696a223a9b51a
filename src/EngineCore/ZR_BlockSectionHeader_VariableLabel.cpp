#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"

#include "platform/ui/RectTransform.h"

namespace avicle {

void ZR_BlockSectionHeader_VariableLabel::Awake() {
    _text = ZR_Text::GetZRText(&node());
    _spot = getComponent<I_ZR_Spot>();
}

void ZR_BlockSectionHeader_VariableLabel::OnEnable() {
    UpdateValues();
}

glm::vec2 ZR_BlockSectionHeader_VariableLabel::Size() {
    return engine::rectSize(node());
}

void ZR_BlockSectionHeader_VariableLabel::UpdateValues() {
    _stringValue = _text ? _text->text() : std::string();
}

} // namespace avicle
