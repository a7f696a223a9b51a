/*
 * Caches the text shown on a variable's label so that it can be read as an input value.
 * showVariableName changes the shown text, then brings the width, the cached value and the layout
 * into step.
 */
#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"

#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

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

void showVariableName(engine::Node& item, const std::string& name) {
    if (auto text = ZR_Text::GetZRText(&item)) text->setText(name);
    // The width is taken after the text is set, because it depends on the new name; the height
    // stays.
    if (auto* t = item.getComponent<engine::Text>())
        engine::setSize(item, {t->preferredWidth(), engine::rectSize(item).y});
    if (auto* label = item.getComponent<ZR_BlockSectionHeader_VariableLabel>()) label->UpdateValues();
    ZR_BlockVerticalLayout::MarkDirtyAt(item);
}

} // namespace avicle
