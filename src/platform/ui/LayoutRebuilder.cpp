#include "platform/ui/LayoutRebuilder.h"

#include "platform/core/Engine.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutKinds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <bit>
#include <unordered_set>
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

// Along either axis, in one look at the node's groups.
bool controlsChildSizesAtAll(const Node& node) {
    return ui::anyLayoutPart<LayoutGroup>(node, ui::LayoutKind::Group, [](LayoutGroup* g) {
        return g->childControlWidth.get() || g->childControlHeight.get();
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
    return controlsChildSizesAtAll(*parent);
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

namespace {

// The states of trees that a whole rebuild is known to leave as they are: those of templates laid
// out as they were built, each laid out twice over with nothing moving the second time. A state
// is a key over everything a rebuild below its root reads and writes, so that any tree with that
// key stands as such a rebuild left one. Kept per thread, as the rebuild counter is; a state is
// one of the few a game's templates have, so the set stays small.
thread_local std::unordered_set<std::uint64_t> settledStates;
constexpr std::size_t kMaxSettledStates = 4096;

struct StateKey {
    std::uint64_t h = 0x243f6a8885a308d3ull;
    void add(std::uint64_t v) {
        h = (h ^ v) * 0x9fb21c651e98df25ull;
        h ^= h >> 31;
    }
    void add(glm::vec2 v) {
        add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v.x)) |
            static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(v.y)) << 32);
    }
};

// Where a class keeps the stamp and the input field the state reads, worked out once per class
// (and thread) in a small table whose misses ask again.
struct PartView {
    const detail::ClassTable* table = nullptr;
    std::ptrdiff_t watch = -1, field = -1; // offsets from the component; -1: not one
};
const PartView& partViewOf(Component& c) {
    thread_local PartView slots[128];
    const detail::ClassTable* table = &c.classTable();
    PartView& v = slots[(reinterpret_cast<std::uintptr_t>(table) * 0x9E3779B97F4A7C15ull) >> 57];
    if (v.table == table) return v;
    const auto offset = [&c](const void* p) {
        return p ? static_cast<const char*>(p) - reinterpret_cast<const char*>(&c) : std::ptrdiff_t{-1};
    };
    v = {table, offset(ui::componentAs<LayoutFieldWatch>(&c)), offset(ui::componentAs<InputField>(&c))};
    return v;
}

// What a component playing a part in layouts brings to the state: its class, its switch and the
// values it offers or acts on. An input field measures its text with its text widget's font.
void addLayoutPart(StateKey& key, Component& c) {
    const PartView& v = partViewOf(c);
    key.add(reinterpret_cast<std::uintptr_t>(v.table) ^ static_cast<std::uint64_t>(c.enabled()));
    char* at = reinterpret_cast<char*>(&c);
    if (v.watch >= 0) key.add(static_cast<std::uint64_t>(reinterpret_cast<LayoutFieldWatch*>(at + v.watch)->currentStamp()));
    if (v.field >= 0) {
        const TextGraphic* t = reinterpret_cast<InputField*>(at + v.field)->textComponent.get();
        key.add(t ? static_cast<std::uint64_t>(t->currentStamp()) : 0u);
    }
}

void addNodeState(StateKey& key, const Node& n, bool root) {
    using ui::LayoutKind;
    const RectData* r = n.rect();
    key.add(static_cast<std::uint64_t>(n.activeSelf()) | static_cast<std::uint64_t>(n.isDestroyed()) << 1 |
            static_cast<std::uint64_t>(r != nullptr) << 2 | static_cast<std::uint64_t>(n.childCount()) << 3 |
            static_cast<std::uint64_t>(n.componentCount()) << 32);
    if (r) {
        key.add(r->anchorMin);
        key.add(r->anchorMax);
        key.add(r->pivot);
        if (root) {
            key.add(rectSize(n));
        } else {
            key.add(r->anchoredPosition);
            key.add(r->sizeDelta);
        }
    }
    const glm::vec3& scale = n.localScale();
    key.add(glm::vec2(scale.x, scale.y));
    key.add(static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(scale.z)));
    const std::uint64_t kinds = ui::detail::layoutKinds(n);
    if (kinds & ui::detail::kMany) {
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            Component* c = n.componentAt(i);
            if (c->isDestroyed()) continue;
            if (ui::detail::castFor(c, LayoutKind::Element) || ui::detail::castFor(c, LayoutKind::Controller) ||
                ui::detail::castFor(c, LayoutKind::Ignorer))
                addLayoutPart(key, *c);
        }
    } else {
        // Groups are elements and controllers, self controllers are controllers.
        std::uint64_t parts = ui::detail::maskOf(kinds, LayoutKind::Element) |
                              ui::detail::maskOf(kinds, LayoutKind::Controller) |
                              ui::detail::maskOf(kinds, LayoutKind::Ignorer);
        while (parts) {
            const auto i = static_cast<std::size_t>(__builtin_ctzll(parts));
            parts &= parts - 1;
            if (i >= n.componentCount()) break;
            Component* c = n.componentAt(i);
            key.add(static_cast<std::uint64_t>(i) << 1 | static_cast<std::uint64_t>(c->isDestroyed()));
            if (!c->isDestroyed()) addLayoutPart(key, *c);
        }
    }
    for (const auto& child : n.children())
        addNodeState(key, *child, false);
}

// The state of the tree below `root`: each node's flags, rectangle, scale and layout parts, in
// scene order. The root's own place in its parent is left out (a rebuild of it does not move it),
// its size is not: its children are placed in it.
std::uint64_t layoutState(const Node& root) {
    StateKey key;
    addNodeState(key, root, true);
    return key.h;
}

// What a whole rebuild of `node` stamps as laid out, without laying anything out: the nodes its
// measuring walk reaches.
void stampLaidOut(Node& node) {
    if (node.isDestroyed() || !ui::takesPartInLayout(node) || !node.rect()) return;
    if (ui::hasLayoutGroup(node))
        for (const auto& child : node.children())
            stampLaidOut(*child);
    node.layoutState().laidOutIn = pass;
}

} // namespace

bool rebuildLayoutUnlessSettled(Node& root) {
    ui::attachRectLayout(root.engine());
    if (root.isDestroyed() || !root.activeInHierarchy()) return false;
    if (!settledStates.empty() && settledStates.count(layoutState(root))) {
        // Laid out as a rebuild now would leave it: what waits to be laid out in it waits no more.
        ++pass;
        stampLaidOut(root);
        return false;
    }
    ui::rebuildLayoutRoot(root, true);
    return true;
}

void layOutDetached(Node& root) {
    if (root.isDestroyed() || !root.activeSelf()) return;
    bool& detached = ui::detail::layingOutDetached;
    const bool was = detached;
    detached = true;
    ui::rebuildLayoutRoot(root, true);
    // A second rebuild that moves nothing shows the state to be one a rebuild leaves as it is.
    const std::uint64_t state = layoutState(root);
    ui::rebuildLayoutRoot(root, true);
    if (layoutState(root) == state && settledStates.size() < kMaxSettledStates) settledStates.insert(state);
    detached = was;
}

} // namespace engine
