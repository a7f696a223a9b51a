#pragma once

#include "platform/core/Node.h"

#include <cstdint>

namespace engine {

// Layouts are rebuilt from their root: the outermost of a chain of nodes whose parents carry
// layout groups (or a node with a size fitter). A rebuild measures the tree bottom-up, then
// sets sizes and places top-down, widths first, then heights (a wrapped text's height follows
// its width).

// Marks the layout the node takes part in (by its size, its children or its own group) for
// the rebuild after this frame's updates. Nothing happens when no layout is concerned.
void markLayoutForRebuild(Node& node);
// The same for a change of the node's own rectangle. Its own layout is marked only when its
// controllers read what changed (the size they place its children in along a changed axis; a
// change of anchors or pivot always counts). When only its size changed, its group re-places its
// children only when that moves one of them: a later sibling along the group's direction, or the
// node itself when it is aligned or hangs from other than its leading edge.
void markLayoutForRectChange(Node& node, bool placed, bool anchorsOrPivot, bool widthChanged, bool heightChanged);
// Marks the node's own layout when it carries a layout controller.
void markLayoutIfController(Node& node);
// Rebuilds the layout of `root` and everything it controls now.
void forceRebuildLayoutImmediate(Node& root);
// The same, left out when everything below `root` already stands exactly as a whole rebuild of it
// once left a tree (a template laid out as it was built, and each copy of it until something in
// the copy changes): that rebuild would move nothing. Says whether it rebuilt.
bool rebuildLayoutUnlessSettled(Node& root);
// The same for a tree outside the live hierarchy (a template as it is built), in which a node
// takes part when it is active itself: its copies then start laid out.
void layOutDetached(Node& root);

namespace ui {
namespace detail {
inline thread_local bool layingOutDetached = false;
}
// Whether the node takes part in the layout being rebuilt: it is live, or active itself while a
// detached tree is laid out.
inline bool takesPartInLayout(const Node& node) {
    return detail::layingOutDetached ? node.activeSelf() : node.activeInHierarchy();
}
// Counts rebuild passes, so that a group knows whether it was measured in the current one.
std::uint64_t layoutPass();
// The rebuild itself, used by UiSystem for the roots marked during the frame. Unless `whole`,
// the children that the root's groups only move are left out: their own layouts are marked on
// their own when they change.
void rebuildLayoutRoot(Node& root, bool whole = false);
bool hasLayoutController(const Node& node);
bool hasLayoutGroup(const Node& node);
// The node's size is set from its children's: by its own size fitter or by a parent group that
// controls its children's sizes.
bool sizeFollowsChildren(const Node& node);
} // namespace ui

} // namespace engine
