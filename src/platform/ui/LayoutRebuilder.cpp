#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/UiSystem.h"

#include <vector>

namespace engine {

namespace {

thread_local std::uint64_t pass = 0;
// A rebuild of a marked root leaves out the children its groups only move: those whose own
// layout changed are marked themselves. A forced rebuild lays out everything below its root.
thread_local bool pruning = false;

template <class T> bool hasEnabled(const Node& node) {
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (!c->isDestroyed() && c->enabled() && ui::componentAs<T>(c)) return true;
    }
    return false;
}

bool controlsChildSizes(const Node& node, int axis) {
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* g = ui::componentAs<LayoutGroup>(c); g && (axis == 0 ? g->childControlWidth : g->childControlHeight))
            return true;
    }
    return false;
}

// Measures bottom-up: the children of a group before the group itself.
void calculate(Node& node, int axis) {
    if (node.isDestroyed() || !node.activeInHierarchy() || !node.rect()) return;
    if (ui::hasLayoutGroup(node)) {
        const bool sized = !pruning || controlsChildSizes(node, axis);
        for (const auto& child : node.children())
            if (sized || hasEnabled<ILayoutSelfController>(*child)) calculate(*child, axis);
    }
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        if (auto* e = ui::componentAs<ILayoutElement>(c)) {
            if (axis == 0)
                e->calculateLayoutInputHorizontal();
            else
                e->calculateLayoutInputVertical();
        }
    }
}

// Sets sizes top-down: a node's own size fitter first, then its group, then the children.
void control(Node& node, int axis) {
    if (node.isDestroyed() || !node.activeInHierarchy() || !node.rect()) return;
    ILayoutController* others[8];
    int otherCount = 0;
    bool any = false;
    for (std::size_t i = 0; i < node.componentCount(); ++i) {
        Component* c = node.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        auto* controller = ui::componentAs<ILayoutController>(c);
        if (!controller) continue;
        any = true;
        if (ui::componentAs<ILayoutSelfController>(c)) {
            if (axis == 0)
                controller->setLayoutHorizontal();
            else
                controller->setLayoutVertical();
        } else if (otherCount < 8) {
            others[otherCount++] = controller;
        }
    }
    if (!any) return;
    for (int i = 0; i < otherCount; ++i) {
        if (axis == 0)
            others[i]->setLayoutHorizontal();
        else
            others[i]->setLayoutVertical();
    }
    // Children a group only moves keep their sizes, and with them their own layouts.
    const bool sized = !pruning || !ui::hasLayoutGroup(node) || controlsChildSizes(node, axis);
    for (const auto& child : node.children())
        if (sized || hasEnabled<ILayoutSelfController>(*child)) control(*child, axis);
}

} // namespace

namespace ui {

std::uint64_t layoutPass() {
    return pass;
}

bool hasLayoutGroup(const Node& node) {
    return node.activeInHierarchy() && hasEnabled<LayoutGroup>(node);
}

bool hasLayoutController(const Node& node) {
    return hasEnabled<ILayoutController>(node);
}

bool sizeFollowsChildren(const Node& node) {
    if (hasEnabled<ILayoutSelfController>(node)) return true;
    const Node* parent = node.parent();
    if (!parent || parent->isDestroyed() || !parent->activeInHierarchy()) return false;
    return controlsChildSizes(*parent, 0) || controlsChildSizes(*parent, 1);
}

void rebuildLayoutRoot(Node& root, bool whole) {
    if (root.isDestroyed() || !root.activeInHierarchy()) return;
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

void markLayoutForRebuild(Node& node) {
    if (node.isDestroyed()) return;
    UiSystem* ui = node.engine().findModule<UiSystem>();
    // What changes while a layout is rebuilt is that rebuild's own doing.
    if (!ui || ui->rebuildingRoot()) return;
    Node* root = &node;
    // A group's children are re-placed when one of them changes; the layout above it only has
    // to follow when the group's own size comes from its children (a size fitter, or a parent
    // group that sizes it). Otherwise nothing outside the group moves.
    for (Node* p = root->parent(); p && !p->isDestroyed() && ui::hasLayoutGroup(*p); p = p->parent()) {
        root = p;
        if (!ui::sizeFollowsChildren(*p)) break;
    }
    const bool controller = ui::hasLayoutController(node);
    if (root == &node && !controller) return;
    ui->markLayoutRootDirty(*root);
    // The rebuild above re-places this node but leaves its own layout alone.
    if (root != &node && controller) ui->markLayoutRootDirty(node);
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
    if (UiSystem* ui = root.engine().findModule<UiSystem>(); ui && !ui->rebuildingRoot()) ui->layoutRootRebuilt(root);
    ui::rebuildLayoutRoot(root, true);
}

} // namespace engine
