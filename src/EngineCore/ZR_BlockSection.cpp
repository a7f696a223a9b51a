#include "EngineCore/ZR_BlockSection.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ZR_BlockSection::reflect(Reflector& r) {
    r.field("index", index);
}

void ZR_BlockSection::Awake() {
    _blockLayout = node().parent() ? node().parent()->getComponent<I_ZR_BlockLayout>() : nullptr;
    _header = node().childCount() >= 1 ? node().child(0)->getComponent<I_ZR_BlockSectionHeader>() : nullptr;
    _body = node().childCount() >= 2 ? node().child(1)->getComponent<I_ZR_BlockSectionBody>() : nullptr;
    index = node().siblingIndex();
    _block = node().getComponentInParent<I_ZR_Block>(true);
}

glm::vec2 ZR_BlockSection::Size() {
    if (!_header) return rectSize(node());
    glm::vec2 size = _header->Size();
    if (_body) size.y += _body->Size().y;
    return size;
}

void ZR_BlockSection::UpdateLayout() {
    if (_header) _header->UpdateLayout();
    if (_body) _body->UpdateLayout();
    setSize(node(), Size());
}

} // namespace avicle
