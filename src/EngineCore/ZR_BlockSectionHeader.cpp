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
    r.copyFieldByField();
    const float before = minHeight;
    r.field("minHeight", minHeight);
    if (minHeight != before) ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

void ZR_BlockSectionHeader::Awake() {
    UpdateItemsArray();
    UpdateInputsArray();
    if (Node* parent = node().parent()) {
        _section = parent->getComponentRef<I_ZR_BlockSection>();
        if (Node* grand = parent->parent()) _blockLayout = grand->getComponentRef<I_ZR_BlockLayout>();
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

// A part found on a header's child: as the interface it was looked up as, and the component
// behind it (what a reference to it is made from, without casting back).
template <class T> struct Part {
    T* as;
    Component* component;
};

// The header's active children that carry a T, in child order. The list is kept per thread and
// refilled by every call, so that looking costs no allocation.
template <class T> const std::vector<Part<T>>& activeChildrenWith(const Node& header) {
    thread_local std::vector<Part<T>> found;
    found.clear();
    for (const auto& child : header.children()) {
        if (child->isDestroyed() || !child->activeSelf()) continue;
        for (std::size_t i = 0; i < child->componentCount(); ++i) {
            Component* c = child->componentAt(i);
            if (c->isDestroyed()) continue;
            if (T* t = componentCast<T>(c)) {
                found.push_back({t, c});
                break;
            }
        }
    }
    return found;
}

// Whether the list holds exactly these, each still there: then there is nothing to rebuild (a
// release re-links every header of the program, and most have not changed).
template <class T> bool listsExactly(const std::vector<Ref<T>>& list, const std::vector<Part<T>>& now) {
    if (list.size() != now.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (list[i].get() != now[i].as) return false;
    return true;
}

template <class T> void assignParts(std::vector<Ref<T>>& list, const std::vector<Part<T>>& now) {
    list.clear();
    list.reserve(now.size());
    for (const Part<T>& p : now)
        list.emplace_back(p.as, p.component);
}

} // namespace

void ZR_BlockSectionHeader::UpdateItemsArray() {
    const auto& items = activeChildrenWith<I_ZR_BlockSectionHeaderItem>(node());
    if (listsExactly(_itemsArray, items)) return;
    assignParts(_itemsArray, items);
    // Other items, other sizes: the block is laid out again.
    ZR_BlockVerticalLayout::MarkDirtyAt(node());
}

void ZR_BlockSectionHeader::UpdateInputsArray() {
    const auto& inputs = activeChildrenWith<I_ZR_BlockSectionHeaderInput>(node());
    if (listsExactly(_inputsArray, inputs) && _inputSlots.size() == inputs.size()) return;
    assignParts(_inputsArray, inputs);
    _inputSlots.clear();
    _inputSlots.reserve(inputs.size());
    for (const Part<I_ZR_BlockSectionHeaderInput>& p : inputs) {
        InputSlot slot;
        slot.input = p.as;
        // The liveness record is kept alive by the reference just stored.
        slot.live = p.component->liveness().get();
        if (auto* field = componentCast<ZR_BlockSectionHeader_InputField>(p.component))
            slot.number = field->storedNumber();
        else if (auto* dropdown = componentCast<ZR_BlockSectionHeader_Dropdown>(p.component))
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
