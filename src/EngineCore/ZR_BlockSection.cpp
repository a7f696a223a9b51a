/*
 * Joins a header and an optional body into one section: Awake resolves the links from the child
 * order, and each layout pass sizes both parts before the section itself.
 */
#include "EngineCore/ZR_BlockSection.h"

#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void ZR_BlockSection::reflect(Reflector& r) {
    r.field("index", index);
}

void ZR_BlockSection::Awake() {
    Node* parent = node().parent();
    _blockLayout = parent ? parent->getComponentRef<I_ZR_BlockLayout>() : nullptr;
    _header = node().childCount() >= 1 ? node().child(0)->getComponentRef<I_ZR_BlockSectionHeader>() : nullptr;
    _body = node().childCount() >= 2 ? node().child(1)->getComponentRef<I_ZR_BlockSectionBody>() : nullptr;
    index = node().siblingIndex();
    // The nearest block above, inactive ones included.
    _block = nullptr;
    for (const Node* n = &node(); n && !_block; n = n->parent())
        _block = n->getComponentRef<I_ZR_Block>();
}

glm::vec2 ZR_BlockSection::Size() {
    if (!_header) return rectSize(node());
    glm::vec2 size = _header->Size();
    // A header of 150 by 60 over a body 50 high gives 150 by 110; the width is the header's alone.
    if (_body) size.y += _body->Size().y;
    return size;
}

void ZR_BlockSection::UpdateLayout() {
    // The header goes first, since the body copies its width.
    if (_header) _header->UpdateLayout();
    if (_body) _body->UpdateLayout();
    setSize(node(), Size());
}

} // namespace avicle
