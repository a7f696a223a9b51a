#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutKinds.h"
#include "platform/ui/UiSystem.h"

#include <vector>

namespace engine {

namespace {

thread_local std::uint64_t pass = 0;
// A rebuild of a marked root leaves out the children its groups only move: those whose own
// layout changed are marked themselves. A forced rebuild lays out everything below its root.
thread_local bool pruning = false;

bool controlsChildSizes(const Node& node, int axis) {
    return ui::anyLayoutPart<LayoutGroup>(node, ui::LayoutKind::Group, [axis](LayoutGroup* g) {
        return axis == 0 ? g->childControlWidth.get() : g->childControlHeight.get();
    });
}

bool hasSelfController(const Node& node) {
    return ui::hasLayoutPart(node, ui::LayoutKind::SelfController);
}

// Measures bottom-up: the children of a group before the group itself.
void calculate(Node& node, int axis) {
    if (node.isDestroyed() || !ui::takesPartInLayout(node) || !node.rect()) return;
    if (ui::hasLayoutGroup(node)) {
        const bool sized = !pruning || controlsChildSizes(node, axis);
        for (const auto& child : node.children())
            if (sized || hasSelfController(*child)) calculate(*child, axis);
    }
    ui::anyLayoutPart<ILayoutElement>(node, ui::LayoutKind::Element, [axis](ILayoutElement* e) {
        if (axis == 0)
            e->calculateLayoutInputHorizontal();
        else
            e->calculateLayoutInputVertical();
        return false;
    });
    // Measured and (the walk that follows) set whole: what a rebuild of its own would do now.
    if (!pruning && axis == 1) node.layoutState().laidOutIn = pass;
}

// Sets sizes top-down: a node's own size fitter first, then its group, then the children.
void control(Node& node, int axis) {
    if (node.isDestroyed() || !ui::takesPartInLayout(node) || !node.rect()) return;
    if (!ui::hasLayoutController(node)) return;
    const auto set = [axis](ILayoutController* controller) {
        if (axis == 0)
            controller->setLayoutHorizontal();
        else
            controller->setLayoutVertical();
    };
    ui::anyLayoutPart<ILayoutSelfController>(node, ui::LayoutKind::SelfController, [&](ILayoutSelfController* c) {
        set(c);
        return false;
    });
    // Then the others (groups), which place the children inside the node's size.
    constexpr ui::LayoutKind self = ui::LayoutKind::SelfController;
    ui::anyLayoutPart<ILayoutController>(node, ui::LayoutKind::Controller, [&](ILayoutController* c) {
        set(c);
        return false;
    }, &self);
    // Children a group only moves keep their sizes, and with them their own layouts.
    const bool sized = !pruning || !ui::hasLayoutGroup(node) || controlsChildSizes(node, axis);
    for (const auto& child : node.children())
        if (sized || hasSelfController(*child)) control(*child, axis);
}

} // namespace

namespace ui {

std::uint64_t layoutPass() {
    return pass;
}

bool hasLayoutGroup(const Node& node) {
    return takesPartInLayout(node) && hasLayoutPart(node, LayoutKind::Group);
}

bool hasLayoutController(const Node& node) {
    return hasLayoutPart(node, LayoutKind::Controller);
}

bool sizeFollowsChildren(const Node& node) {
    if (hasSelfController(node)) return true;
    const Node* parent = node.parent();
    if (!parent || parent->isDestroyed() || !parent->activeInHierarchy()) return false;
    return controlsChildSizes(*parent, 0) || controlsChildSizes(*parent, 1);
}

void rebuildLayoutRoot(Node& root, bool whole) {
    if (root.isDestroyed() || !takesPartInLayout(root)) return;
    const bool wasPruning = pruning;
    pruning = !whole;
    ++pass;
    UiSystem* ui = root.engine().findModule<UiSystem>();
    Node* previous = ui ? ui->rebuildingRoot() : nullptr;
    if (ui) ui->setRebuildingRoot(&root);
    calculate(root, 0);
    control(root, 0);
    calculate(root, 1);
    control(root, 1);
    pruning = wasPruning;
    if (!ui) return;
    ui->setRebuildingRoot(previous);
    if (!previous)
        for (const Ref<Node>& n : ui->takeDeferredMarks())
            if (Node* node = n.get()) markLayoutForRebuild(*node);
}

} // namespace ui

namespace {

// Marks the layout the node takes part in and, when `ownLayout`, the layout of its own
// controllers.
void markLayout(Node& node, bool ownLayout, bool groupAbove = true) {
    if (node.isDestroyed()) return;
    // A node outside the live hierarchy concerns no layout that runs: it is marked again when it
    // joins it (its components waking, or its being shown or moved there).
    if (!node.activeInHierarchy() && !(node.parent() && node.parent()->activeInHierarchy())) return;
    UiSystem* ui = node.engine().findModule<UiSystem>();
    // What changes while a layout is rebuilt is that rebuild's own doing.
    if (!ui || ui->rebuildingRoot()) return;
    Node* root = &node;
    // A group's children are re-placed when one of them changes; the layout above it only has
    // to follow when the group's own size comes from its children (a size fitter, or a parent
    // group that sizes it). Otherwise nothing outside the group moves.
    for (Node* p = groupAbove ? root->parent() : nullptr; p && !p->isDestroyed() && ui::hasLayoutGroup(*p);
         p = p->parent()) {
        root = p;
        if (!ui::sizeFollowsChildren(*p)) break;
    }
    const bool controller = ownLayout && ui::hasLayoutController(node);
    if (root == &node && !controller) return;
    ui->markLayoutRootDirty(*root);
    // The rebuild above re-places this node but leaves its own layout alone.
    if (root != &node && controller) ui->markLayoutRootDirty(node);
}

// Whether the node's own controllers place anything differently when its size along `axis`
// changes. Groups that neither size nor stretch their children and align them to their top
// left edge place them the same whatever their own size.
bool ownLayoutFollowsSize(const Node& node, int axis) {
    constexpr ui::LayoutKind group = ui::LayoutKind::Group;
    if (ui::anyLayoutPart<ILayoutController>(node, ui::LayoutKind::Controller, [](ILayoutController*) { return true; },
                                             &group))
        return true;
    return ui::anyLayoutPart<LayoutGroup>(node, ui::LayoutKind::Group,
                                          [axis](LayoutGroup* g) { return g->placementFollowsSize(axis); });
}

} // namespace

void markLayoutForRebuild(Node& node) {
    markLayout(node, true);
}

namespace {

// Whether a group on `parent` places one of its children differently when the size of `child`
// along `axis` changes (the child was resized, nothing else).
bool placementFollowsChildSize(const Node& parent, const Node& child, int axis) {
    if (ui::sizeFollowsChildren(parent)) return true; // the group's own size changes
    const RectData* r = child.rect();
    // Hung from its left (x) or top (y) edge, a child stays where its group puts that edge.
    if (!r || r->pivot[axis] != (axis == 0 ? 0.0f : 1.0f)) return true;
    return ui::anyLayoutPart<LayoutGroup>(parent, ui::LayoutKind::Group, [&](LayoutGroup* g) {
        if (g->placementFollowsSize(axis)) return true;
        if (g->isVertical() != (axis == 1)) return false; // across: only the child itself
        // Along: the children after it move; it has none when it is the last one arranged.
        bool after = false;
        for (const auto& c : parent.children()) {
            if (after && !c->isDestroyed() && c->activeInHierarchy() && c->rect() && !ignoresLayout(*c)) return true;
            if (c.get() == &child) after = true;
        }
        return false;
    });
}

} // namespace

void markLayoutForRectChange(Node& node, bool placed, bool anchorsOrPivot, bool width, bool height) {
    const bool own = anchorsOrPivot || (width && ownLayoutFollowsSize(node, 0)) || (height && ownLayoutFollowsSize(node, 1));
    const Node* parent = node.parent();
    const bool above = placed || !parent || !node.activeInHierarchy() ||
                       (width && placementFollowsChildSize(*parent, node, 0)) ||
                       (height && placementFollowsChildSize(*parent, node, 1));
    markLayout(node, own, above);
}

void markLayoutIfController(Node& node) {
    if (!ui::hasLayoutController(node)) return;
    UiSystem* ui = node.engine().findModule<UiSystem>();
    if (!ui) return;
    // A layout stretched over a node that a rebuild resized is rebuilt after it.
    if (ui->rebuildingRoot())
        ui->deferLayoutMark(node);
    else
        markLayoutForRebuild(node);
}

void forceRebuildLayoutImmediate(Node& root) {
    ui::attachRectLayout(root.engine());
    if (root.isDestroyed() || !root.activeInHierarchy()) return;
    ui::rebuildLayoutRoot(root, true);
}

void layOutDetached(Node& root) {
    if (root.isDestroyed() || !root.activeSelf()) return;
    bool& detached = ui::detail::layingOutDetached;
    const bool was = detached;
    detached = true;
    ui::rebuildLayoutRoot(root, true);
    detached = was;
}

} // namespace engine
