/*
 * Ties a block to the parts around it. Awake looks up the layout, instruction and drag handle on
 * the block's node; Start then registers its drop spots and finds the section it belongs to, which
 * is looked up again at every pointer-up event because a drop may have moved the block. Spots
 * reach the drag-and-drop manager through a static callback, so nothing here depends on the
 * manager's type.
 */
#include "EngineCore/ZR_Block.h"

#include "EngineCore/I_ZR_BlockLayout.h"
#include "EngineCore/I_ZR_BlockSection.h"
#include "EngineCore/I_ZR_BlockSectionBody.h"
#include "EngineCore/I_ZR_BlockSectionHeader.h"
#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_Instruction.h"
#include "EngineCore/ZR_BlockVerticalLayout.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "editor/I_ZR_Drag.h"
#include "editor/I_ZR_Spot.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Outline.h"

namespace avicle {

using namespace engine;

std::function<void(Component&, I_ZR_Spot&, bool)> ZR_Block::spotRegistrar;

void ZR_Block::reflect(Reflector& r) {
    r.copyFieldByField();
    // The field call may write the type as well as read it, so the value is compared around it; a
    // changed type needs a new layout, as in SetType.
    const BlockTypeEnum before = _type;
    r.field("_type", _type);
    if (_type != before) ZR_BlockVerticalLayout::MarkDirtyAt(node());
    r.method("SetShadowActive", &ZR_Block::SetShadowActive);
}

void ZR_Block::Awake() {
    _transform = &node();
    _layout = getComponentRef<I_ZR_BlockLayout>();
    _instruction = getComponentRef<I_ZR_Instruction>();
    _drag = getComponentRef<I_ZR_Drag>();
    // Found once per scene, not once per block: loading a thousand blocks stays linear.
    _dragDropManager = engine().module<ZR_SceneRegistry>().find("ZR_DragDropManager");
}

void ZR_Block::Start() {
    AddSpotsToManager();
    GetParentSection();
    // OnDisable must pass the same event, object and method to end this.
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnPointerUpEnd, this,
                                                    &ZR_Block::GetParentSection);
}

void ZR_Block::OnDisable() {
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnPointerUpEnd, this,
                                                   &ZR_Block::GetParentSection);
}

void ZR_Block::OnDestroy() {
    RemoveSpotsFromManager();
}

void ZR_Block::SetType(BlockTypeEnum type) {
    if (type == _type) return;
    _type = type;
    ZR_BlockVerticalLayout::MarkDirtyAt(node()); // a trigger's body has no foot
}

namespace {
// The nearest section at or above the parent. The blocks of one body or environment all ask it of
// the same parent, each as it starts and all of them again on every drop: the last answer is kept
// for its parent while the hierarchy stays as it was (no node or component came, went or moved).
I_ZR_BlockSection* sectionAtOrAbove(Node& parent) {
    struct Last {
        Ref<Node> parent;
        std::uint64_t version = 0;
        Ref<I_ZR_BlockSection> section;
    };
    // One entry per thread, so no lock is needed.
    thread_local Last last;
    const std::uint64_t version = parent.engine().hierarchyVersion();
    // Ten blocks starting in one body with no hierarchy change between them search once and reuse
    // the answer nine times. An answer of no section is reused as well.
    if (last.parent.get() == &parent && last.version == version) return last.section.get();
    I_ZR_BlockSection* section = parent.getComponentInParent<I_ZR_BlockSection>(true);
    last = {&parent, version, section};
    return section;
}
} // namespace

void ZR_Block::GetParentSection() {
    // A section on the block's own node wins over those above; a block without either a section or
    // a parent gets null.
    I_ZR_BlockSection* own = node().getComponent<I_ZR_BlockSection>();
    Node* parent = node().parent();
    _parentSection = own ? own : parent ? sectionAtOrAbove(*parent) : nullptr;
}

void ZR_Block::SetShadowActive(bool value) {
    // Operations are left out. For the others, Shadow() in ZR_BlockSectionHeader and
    // ZR_BlockSectionBody adds a missing outline, so even a call with false can create one.
    if (_type == BlockTypeEnum::operation || !_layout) return;
    for (const auto& s : _layout->SectionsArray()) {
        if (!s) continue;
        if (I_ZR_BlockSectionHeader* h = s->Header())
            if (Outline* o = h->Shadow()) o->setEnabled(value);
        if (I_ZR_BlockSectionBody* b = s->Body())
            if (Outline* o = b->Shadow()) o->setEnabled(value);
    }
}

// Adding and removing share this walk, so both cover the same kinds of spots. Sections may lack a
// body, and inputs may lack a spot; those are passed over.
template <class Fn> void ZR_Block::forEachSpot(Fn fn) {
    if (_layout) {
        for (const auto& s : _layout->SectionsArray()) {
            if (!s) continue;
            if (I_ZR_BlockSectionBody* b = s->Body())
                if (I_ZR_Spot* spot = b->Spot()) fn(*spot);
            if (I_ZR_BlockSectionHeader* h = s->Header())
                for (const auto& input : h->InputsArray())
                    if (input)
                        if (I_ZR_Spot* spot = input->Spot()) fn(*spot);
        }
    }
    if (node().childCount() > 0)
        if (auto* outer = node().child(node().childCount() - 1)->getComponent<I_ZR_Spot>()) fn(*outer);
}

void ZR_Block::AddSpotsToManager() {
    // Without a manager in the scene or an installed registrar the block still works, but its
    // spots are not registered.
    if (!_dragDropManager || !spotRegistrar) return;
    Component& manager = *_dragDropManager;
    forEachSpot([&](I_ZR_Spot& s) { spotRegistrar(manager, s, true); });
}

void ZR_Block::RemoveSpotsFromManager() {
    if (!_dragDropManager || !spotRegistrar) return;
    Component& manager = *_dragDropManager;
    forEachSpot([&](I_ZR_Spot& s) { spotRegistrar(manager, s, false); });
}

} // namespace avicle
