/*
 * Keeps the list of blocks nested in a section and sizes the body to hold them. A layout pass
 * refreshes the list first, then adds up the block heights and takes the width from the section's
 * header. A changed list also marks the block's layout as dirty, so callers outside a layout pass
 * need not do it themselves.
 */
#include "EngineCore/ZR_BlockSectionBody.h"

#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ZR_BlockSectionBody::reflect(Reflector&) {}

void ZR_BlockSectionBody::Awake() {
    if (Node* parent = node().parent()) {
        _section = parent->getComponent<I_ZR_BlockSection>();
        if (Node* grand = parent->parent()) _blockLayout = grand->getComponent<I_ZR_BlockLayout>();
    }
    _image = getComponent<Image>();
    if (_image) {
        _image->type = Image::Type::Sliced;
        _image->pixelsPerUnitMultiplier = 2.0f;
    }
    _spot = getComponent<I_ZR_Spot>();
    _childBlocks.clear();
}

Outline* ZR_BlockSectionBody::Shadow() {
    return blockShadow(node(), _shadow);
}

glm::vec2 ZR_BlockSectionBody::Size() {
    return rectSize(node());
}

void ZR_BlockSectionBody::UpdateChildBlocksList() {
    // Most passes find the blocks as they were: they are compared in place, and the list is made
    // again only when a block came, went or moved.
    std::size_t at = 0;
    bool same = true;
    for (const auto& child : node().children()) {
        if (child->isDestroyed()) continue;
        I_ZR_Block* b = child->getComponent<I_ZR_Block>();
        if (!b) continue;
        if (at == _childBlocks.size() || _childBlocks[at].get() != b) {
            same = false;
            break;
        }
        ++at;
    }
    // Matching entries are not enough: with three blocks listed and two left, at ends at 2 and the
    // list is made again.
    if (same && at == _childBlocks.size()) {
        _childBlocksCount = static_cast<int>(at);
        return;
    }
    std::vector<Ref<I_ZR_Block>> blocks;
    blocks.reserve(_childBlocks.size());
    for (const auto& child : node().children()) {
        if (child->isDestroyed()) continue;
        if (auto* b = child->getComponent<I_ZR_Block>()) blocks.emplace_back(b);
    }
    // The comparison includes the order, so swapping two blocks counts as a change.
    if (blocks != _childBlocks) ZR_BlockVerticalLayout::MarkDirtyAt(node());
    _childBlocks = std::move(blocks);
    _childBlocksCount = static_cast<int>(_childBlocks.size());
}

void ZR_BlockSectionBody::UpdateLayout() {
    if (_image && _image->hasSprite() && _blockLayout) _image->color = _blockLayout->Color();
    I_ZR_Block* block = _section ? _section->Block() : nullptr;
    const bool trigger = block && block->Type() == BlockTypeEnum::trigger;
    // The least height: an empty body stays 50 units high, a trigger's shrinks to nothing.
    const float base = trigger ? 0.0f : 50.0f;
    // Must come before the sum, which reads the refreshed list.
    UpdateChildBlocksList();
    float total = 0.0f;
    for (const auto& child : _childBlocks)
        if (child && child->Transform()) total += rectSize(*child->Transform()).y - 10.0f;
    // Nested blocks 60 and 110 high add 50 and 100, and the last 10 comes off here, giving 140.
    // With no blocks the sum is -10 and the base is used.
    float height = std::max(base, total - 10.0f);
    // The last section (the block's last child is its outer area) ends in a 50-unit foot.
    Node* sectionNode = node().parent();
    Node* blockNode = sectionNode ? sectionNode->parent() : nullptr;
    // With two sections and the outer area the block has three children, so the section at index 1
    // gets the foot.
    if (sectionNode && blockNode &&
        sectionNode->siblingIndex() == static_cast<int>(blockNode->childCount()) - 2 && !trigger)
        height += 50.0f;
    // Relies on the header having been laid out already, as ZR_BlockSection::UpdateLayout does.
    const float width = _section && _section->Header() ? _section->Header()->Size().x : rectSize(node()).x;
    setSize(node(), {width, height});
}

} // namespace avicle
