#include "EngineCore/ZR_BlockVerticalLayout.h"

#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace avicle {

using namespace engine;

bool ZR_BlockVerticalLayout::layoutEveryFrame = false;
bool ZR_BlockVerticalLayout::rebuildEveryStart = false;

void ZR_BlockVerticalLayout::reflect(Reflector& r) {
    r.copyFieldByField();
    const glm::vec4 before = blockColor;
    r.field("blockColor", blockColor);
    if (blockColor != before) MarkDirty();
}

void ZR_BlockVerticalLayout::collectSections() {
    _sectionsArray.clear();
    for (const auto& child : node().children())
        if (Ref<I_ZR_BlockSection> s = child->getComponentRef<I_ZR_BlockSection>()) _sectionsArray.push_back(std::move(s));
    MarkDirty();
}

void ZR_BlockVerticalLayout::Awake() {
    collectSections();
}

void ZR_BlockVerticalLayout::OnEnable() {
    MarkDirty();
    CheckPlacement();
    // A drop or a drag move re-parents blocks: the blocks concerned are marked in time for this
    // frame's pass.
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StartListening(ZREventTypes::OnDrag, this, &ZR_BlockVerticalLayout::CheckPlacement);
    hub.StartListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockVerticalLayout::CheckPlacement);
}

void ZR_BlockVerticalLayout::Start() {
    setPivot(node(), {0.0f, 1.0f});
    UpdateLayout();
    // A new copy of a template stands as the template was laid out: rebuilding it would move
    // nothing, so only a block that changed since is rebuilt.
    if (rebuildEveryStart)
        forceRebuildLayoutImmediate(node());
    else
        rebuildLayoutUnlessSettled(node());
}

void ZR_BlockVerticalLayout::OnDisable() {
    ZR_EventsManager& hub = ZR_MainEventsManager::Instance();
    hub.StopListening(ZREventTypes::OnDrag, this, &ZR_BlockVerticalLayout::CheckPlacement);
    hub.StopListening(ZREventTypes::OnPointerUpEnd, this, &ZR_BlockVerticalLayout::CheckPlacement);
    markEnclosingDirty();
}

void ZR_BlockVerticalLayout::OnDestroy() {
    markEnclosingDirty();
}

void ZR_BlockVerticalLayout::SetColor(const glm::vec4& color) {
    blockColor = color;
    MarkDirty();
}

// The nearest layout at or above the part, inactive ones included. The class has no subclasses,
// so a component is one exactly when it has the class's table: every part of a block asks this
// when it changes, and the comparison costs less than a cast.
void ZR_BlockVerticalLayout::MarkDirtyAt(Node& part) {
    const engine::detail::ClassTable& mine = engine::detail::classTableOf<ZR_BlockVerticalLayout>();
    for (Node* n = &part; n; n = n->parent())
        for (std::size_t i = 0; i < n->componentCount(); ++i)
            if (Component* c = n->componentAt(i); !c->isDestroyed() && &c->classTable() == &mine) {
                static_cast<ZR_BlockVerticalLayout*>(c)->MarkDirty();
                return;
            }
}

void ZR_BlockVerticalLayout::markEnclosingDirty() {
    if (ZR_BlockVerticalLayout* e = _enclosing.get()) e->MarkDirty();
}

void ZR_BlockVerticalLayout::CheckPlacement() {
    Node* parent = node().parent();
    if (_placedUnder && _placedUnder.get() == parent) return;
    markEnclosingDirty();
    _placedUnder = parent;
    _enclosing = parent ? parent->getComponentInParent<ZR_BlockVerticalLayout>(true) : nullptr;
    markEnclosingDirty();
    MarkDirty();
}

void ZR_BlockVerticalLayout::LateUpdate() {
    CheckPlacement();
    if (!_dirty && !layoutEveryFrame) return;
    // What this pass may change: the block's own rectangle and those of its sections' parts.
    const auto sizesNow = [this](auto&& take) {
        take(rectSize(node()));
        for (const auto& s : _sectionsArray) {
            if (!s) continue;
            if (Node* n = s->RectTransform()) take(rectSize(*n));
            if (I_ZR_BlockSectionHeader* h = s->Header()) take(h->Size());
            if (I_ZR_BlockSectionBody* b = s->Body()) take(b->Size());
        }
    };
    // The sizes before the pass, on the stack for the few sections a block has.
    constexpr std::size_t kKept = 16;
    glm::vec2 kept[kKept];
    thread_local std::vector<glm::vec2> more;
    std::size_t count = 0;
    more.clear();
    sizesNow([&](glm::vec2 v) {
        if (count < kKept)
            kept[count] = v;
        else
            more.push_back(v);
        ++count;
    });
    const glm::vec2 blockBefore = kept[0];
    UpdateLayout();
    std::size_t at = 0;
    bool changed = false;
    glm::vec2 blockAfter{0.0f};
    sizesNow([&](glm::vec2 v) {
        if (at == 0) blockAfter = v;
        if (at >= count || v != (at < kKept ? kept[at] : more[at - kKept])) changed = true;
        ++at;
    });
    // A pass that changed nothing has reached the sizes its content gives; one that changed a
    // size runs again next frame, to see that nothing else moved meanwhile, and the block holding
    // this one follows a change of this block's size.
    _dirty = changed || at != count;
    if (blockBefore != blockAfter) markEnclosingDirty();
}

glm::vec2 ZR_BlockVerticalLayout::Size() {
    glm::vec2 size{0.0f};
    for (const auto& s : _sectionsArray) {
        if (!s) continue;
        const glm::vec2 sectionSize = s->Size();
        size.x = std::max(size.x, sectionSize.x);
        size.y += sectionSize.y;
    }
    return size;
}

// The sections first, then the block around them: it takes their new sizes in the same pass.
void ZR_BlockVerticalLayout::UpdateLayout() {
    for (const auto& s : _sectionsArray)
        if (s) s->UpdateLayout();
    setSize(node(), Size());
}

} // namespace avicle
