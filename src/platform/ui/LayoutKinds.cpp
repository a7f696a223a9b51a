/*
 * Works out which layout parts each component of a node plays and packs the answer into one 64-bit
 * summary. workOutLayoutKinds asks partsOf for a component's bits, and castFor does the casting
 * only for a class this thread has not stored. The summary depends on classes alone, so
 * anyLayoutPart checks on each visit whether a component is enabled or destroyed.
 */
#include "platform/ui/LayoutKinds.h"

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"

namespace engine::ui::detail {

using engine::detail::ClassTable;

Component* castFor(Component* c, LayoutKind kind) {
    switch (kind) {
    case LayoutKind::Group:
        return componentAs<LayoutGroup>(c);
    case LayoutKind::Element:
        return componentAs<ILayoutElement>(c) ? c : nullptr;
    case LayoutKind::Controller:
        return componentAs<ILayoutController>(c) ? c : nullptr;
    case LayoutKind::SelfController:
        return componentAs<ILayoutSelfController>(c) ? c : nullptr;
    case LayoutKind::Ignorer:
        return componentAs<ILayoutIgnorer>(c) ? c : nullptr;
    }
    return nullptr;
}

namespace {

// A kind left out here would never get a bit in a summary.
constexpr LayoutKind kAll[] = {LayoutKind::Group, LayoutKind::Element, LayoutKind::Controller,
                               LayoutKind::SelfController, LayoutKind::Ignorer};

// The parts a class plays, one bit per kind, remembered per class (and thread: the table needs
// no lock), so that a new node's summary costs a look-up per component.
unsigned partsOf(Component* c) {
    struct Slot {
        const ClassTable* table = nullptr;
        unsigned parts = 0;
    };
    constexpr std::size_t kSlots = 512;
    thread_local Slot slots[kSlots];
    const ClassTable* table = &c->classTable();
    std::size_t at = (reinterpret_cast<std::uintptr_t>(table) >> 4) % kSlots;
    // Slots are never emptied, so the first empty one shows that the class is not stored yet.
    for (std::size_t probe = 0; probe < kSlots; ++probe, at = (at + 1) % kSlots) {
        Slot& s = slots[at];
        if (s.table == table) return s.parts;
        if (s.table) continue;
        unsigned parts = 0;
        for (LayoutKind k : kAll)
            if (castFor(c, k)) parts |= 1u << static_cast<int>(k);
        s = {table, parts};
        return parts;
    }
    // More classes than slots: worked out each time.
    unsigned parts = 0;
    for (LayoutKind k : kAll)
        if (castFor(c, k)) parts |= 1u << static_cast<int>(k);
    return parts;
}

} // namespace

std::uint64_t workOutLayoutKinds(const Node& node) {
    const std::size_t count = node.componentCount();
    // Twelve components still fit; beyond that, kMany makes anyLayoutPart cast each one.
    if (count > static_cast<std::size_t>(kKindBits)) return kKnown | kMany;
    // Keeps the result non-zero without any parts, since layoutKinds reads zero as not worked out.
    std::uint64_t kinds = kKnown;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned parts = partsOf(node.componentAt(i));
        // Controller (2) of component 3 sets bit 2 * 12 + 3 = 27; the highest, Ignorer of
        // component 11, is 59, below both flags.
        for (LayoutKind k : kAll)
            if (parts & (1u << static_cast<int>(k)))
                kinds |= 1ull << (static_cast<int>(k) * kKindBits + static_cast<int>(i));
    }
    return kinds;
}

} // namespace engine::ui::detail
