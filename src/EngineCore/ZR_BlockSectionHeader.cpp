#include "EngineCore/ZR_BlockSectionHeader.h"

#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "EngineCore/ZR_BlockSectionHeader_InputField.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

Outline* blockShadow(Node& node, Ref<Outline>& cache) {
    if (!cache) cache = node.getComponent<Outline>();
    if (!cache) {
        Outline* o = node.addComponent<Outline>();
        o->effectColor = {0.0f, 1.0f, 0.0f, 1.0f};
        o->effectDistance = {-6.0f, -6.0f};
        o->setEnabled(false);
        cache = o;
    }
    return cache.get();
}

void ZR_BlockSectionHeader::reflect(Reflector& r) {
    const float before = minHeight;
    r.field("minHeight", minHeight);
    if (minHeight != before) ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

void ZR_BlockSectionHeader::Awake() {
    UpdateItemsArray();
    UpdateInputsArray();
    if (Node* parent = node().parent()) {
        _section = parent->getComponent<I_ZR_BlockSection>();
        if (Node* grand = parent->parent()) _blockLayout = grand->getComponent<I_ZR_BlockLayout>();
    }
    _image = getComponent<Image>();
    if (_image) {
        _image->type = Image::Type::Sliced;
        _image->pixelsPerUnitMultiplier = 2.0f;
    }
}

void ZR_BlockSectionHeader::Start() {
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StartListening(ZREventTypes::OnDrag, this, &ZR_BlockSectionHeader::UpdateItemsArray);
    hub.StartListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockSectionHeader::UpdateItemsArray);
    hub.StartListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockSectionHeader::UpdateInputsArray);
}

void ZR_BlockSectionHeader::OnDisable() {
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StopListening(ZREventTypes::OnDrag, this, &ZR_BlockSectionHeader::UpdateItemsArray);
    hub.StopListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockSectionHeader::UpdateItemsArray);
    hub.StopListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockSectionHeader::UpdateInputsArray);
}

Outline* ZR_BlockSectionHeader::Shadow() {
    return blockShadow(node(), _shadow);
}

namespace {

// The header's active children that carry a T, in child order, one by one.
template <class T, class Fn> void forActiveChildrenWith(const Node& header, Fn fn) {
    for (const auto& child : header.children()) {
        if (child->isDestroyed() || !child->activeSelf()) continue;
        if (auto* t = child->getComponent<T>()) fn(t);
    }
}

// Whether the list holds exactly those children's, each still there: then there is nothing to
// rebuild (a release re-links every header of the program, and most have not changed).
template <class T> bool listsExactly(const std::vector<Ref<T>>& list, const Node& header) {
    std::size_t i = 0;
    bool same = true;
    forActiveChildrenWith<T>(header, [&](T* t) {
        same = same && i < list.size() && list[i].get() == t;
        ++i;
    });
    return same && i == list.size();
}

template <class T> void relist(std::vector<Ref<T>>& list, const Node& header) {
    list.clear();
    list.reserve(header.childCount());
    forActiveChildrenWith<T>(header, [&](T* t) { list.emplace_back(t); });
}

} // namespace

void ZR_BlockSectionHeader::UpdateItemsArray() {
    if (listsExactly(_itemsArray, node())) return;
    relist(_itemsArray, node());
    // Other items, other sizes: the block is laid out again.
    ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

void ZR_BlockSectionHeader::UpdateInputsArray() {
    if (listsExactly(_inputsArray, node()) && _inputSlots.size() == _inputsArray.size()) return;
    relist(_inputsArray, node());
    _inputSlots.clear();
    _inputSlots.reserve(_inputsArray.size());
    for (const Ref<I_ZR_BlockSectionHeaderInput>& ref : _inputsArray) {
        InputSlot slot;
        slot.input = ref.get();
        // The liveness record is kept alive by the reference just stored.
        if (Object* object = ref.object()) slot.live = object->liveness().get();
        if (auto* field = detail::crossCast<ZR_BlockSectionHeader_InputField>(slot.input))
            slot.number = field->storedNumber();
        else if (auto* dropdown = detail::crossCast<ZR_BlockSectionHeader_Dropdown>(slot.input))
            slot.number = dropdown->storedNumber();
        _inputSlots.push_back(slot);
    }
}

glm::vec2 ZR_BlockSectionHeader::Size() {
    return rectSize(node());
}

void ZR_BlockSectionHeader::UpdateLayout() {
    if (_image && _blockLayout) _image->color = _blockLayout->Color();
    glm::vec2 size = rectSize(node());
    if (node().siblingIndex() >= 0 && node().parent() && node().parent()->siblingIndex() != 0) {
        // Later sections take the width of the first section's header.
        Node* block = node().parent()->parent();
        Node* firstHeader = block && block->child(0) ? block->child(0)->child(0) : nullptr;
        if (firstHeader) size.x = rectSize(*firstHeader).x;
        setSize(node(), size);
        return;
    }
    float width = 15.0f, tallest = 0.0f;
    for (const auto& item : _itemsArray) {
        if (!item) continue;
        const glm::vec2 s = item->Size();
        width += s.x + 15.0f;
        tallest = std::max(tallest, s.y);
    }
    setSize(node(), {std::max(width, 150.0f), std::max(minHeight, minHeight - 40.0f + tallest)});
}

} // namespace avicle
