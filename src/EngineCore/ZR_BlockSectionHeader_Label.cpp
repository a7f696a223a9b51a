/*
 * Wraps the text found on its own node and reports that node's rectangle as its size.
 */
#include "EngineCore/ZR_BlockSectionHeader_Label.h"

#include "platform/ui/RectTransform.h"

namespace avicle {

void ZR_BlockSectionHeader_Label::Awake() {
    _text = ZR_Text::GetZRText(&node());
}

glm::vec2 ZR_BlockSectionHeader_Label::Size() {
    return engine::rectSize(node());
}

} // namespace avicle
