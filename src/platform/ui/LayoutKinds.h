#pragma once

#include "platform/core/Node.h"
#include "platform/ui/ComponentCast.h"

#include <cstdint>

namespace engine {

class LayoutGroup;

namespace ui {

// The parts a component may play in layouts. Which components of a node play which part is
// worked out once per node (and again after a component came or went), so that the layout walks
// ask a node instead of casting each of its components on every visit.
enum class LayoutKind : int { Group, Element, Controller, SelfController, Ignorer };

namespace detail {
constexpr int kKindBits = 12; // components per node the summary covers; beyond, nodes are asked
constexpr std::uint64_t kKnown = 1ull << 63;
constexpr std::uint64_t kMany = 1ull << 62;
std::uint64_t workOutLayoutKinds(const Node& node);
Component* castFor(Component* c, LayoutKind kind);

inline std::uint64_t maskOf(std::uint64_t kinds, LayoutKind kind) {
    return (kinds >> (static_cast<int>(kind) * kKindBits)) & ((1ull << kKindBits) - 1);
}
inline std::uint64_t layoutKinds(const Node& node) {
    std::uint64_t& k = node.layoutState().kinds;
    if (!k) k = workOutLayoutKinds(node);
    return k;
}
} // namespace detail

// Calls `fn(T*)` for each enabled, not destroyed component of the node that plays the part, in
// component order, until it returns true; says whether one did. T is the class the part is
// played through (LayoutGroup, ILayoutElement, ILayoutController, ILayoutSelfController,
// ILayoutIgnorer). Components that also play the part `unless` (when given) are left out.
template <class T, class Fn>
bool anyLayoutPart(const Node& node, LayoutKind kind, Fn&& fn, const LayoutKind* unless = nullptr) {
    const std::uint64_t kinds = detail::layoutKinds(node);
    if (kinds & detail::kMany) {
        for (std::size_t i = 0; i < node.componentCount(); ++i) {
            Component* c = node.componentAt(i);
            if (c->isDestroyed() || !c->enabled() || !detail::castFor(c, kind)) continue;
            if (unless && detail::castFor(c, *unless)) continue;
            if (fn(componentAs<T>(c))) return true;
        }
        return false;
    }
    std::uint64_t mask = detail::maskOf(kinds, kind);
    if (unless) mask &= ~detail::maskOf(kinds, *unless);
    while (mask) {
        const auto i = static_cast<std::size_t>(__builtin_ctzll(mask));
        mask &= mask - 1;
        if (i >= node.componentCount()) break; // a component went meanwhile
        Component* c = node.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (fn(componentAs<T>(c))) return true;
    }
    return false;
}

// Whether an enabled, not destroyed component of the node plays the part.
inline bool hasLayoutPart(const Node& node, LayoutKind kind) {
    const std::uint64_t kinds = detail::layoutKinds(node);
    if (!(kinds & detail::kMany) && !detail::maskOf(kinds, kind)) return false;
    return anyLayoutPart<Component>(node, kind, [](Component*) { return true; });
}

} // namespace ui
} // namespace engine
