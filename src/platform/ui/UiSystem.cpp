/*
 * Keeps canvases placed, layouts rebuilt and hierarchy caches current for one engine. Writes to
 * watched fields collect in written_; at late update noticeFieldEdits compares stamps and marks
 * layouts, marked roots wait in dirty_, and rebuildDirtyLayouts works through that queue from the
 * outside in. Separately, structureVersion_ counts hierarchy changes, and canvasOrder sorts its
 * cached list again when the count has moved. Canvases, raycasters and event systems are held as
 * plain pointers, so each must be removed before its memory goes away.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawingOrder.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Bounds layouts that keep marking each other; roots still waiting after the last pass stay in
// dirty_ for the next call.
constexpr int kMaxRebuildPasses = 8;

int depthOf(const Node& n) {
    int d = 0;
    for (const Node* p = n.parent(); p; p = p->parent())
        ++d;
    return d;
}

template <class T> void eraseOne(std::vector<T*>& v, T* item) {
    auto it = std::find(v.begin(), v.end(), item);
    if (it != v.end()) v.erase(it);
}
} // namespace

UiSystem::UiSystem(Engine& engine) : EngineModule(engine) {
    ui::attachRectLayout(engine);
}

UiSystem& UiSystem::of(Engine& engine) {
    return engine.module<UiSystem>();
}

void UiSystem::onInputAdvance() {
    placeCanvases();
}

void UiSystem::onLateUpdate() {
    placeCanvases();
    // Comes before the rebuild, since it may mark further layouts.
    noticeFieldEdits();
    rebuildDirtyLayouts();
}

// --- layouts --------------------------------------------------------------------------------

void UiSystem::markLayoutRootDirty(Node& root) {
    Node::LayoutState& state = root.layoutState();
    // Refreshed even when the root already waits: otherwise a mark made after a layout would look
    // older than it, and rebuildDirtyLayouts would drop the root.
    state.markedIn = ui::layoutPass();
    if (state.queued) return;
    state.queued = true;
    dirty_.emplace_back(&root);
}

namespace {
// Every outermost layout below `node`, outer ones first: a node with a controller whose parent
// has no group.
void collectLayoutRoots(Node& node, int depth, std::vector<std::pair<int, Node*>>& out) {
    if (node.isDestroyed() || !node.activeInHierarchy()) return;
    const Node* parent = node.parent();
    if (node.rect() && ui::hasLayoutController(node) && !(parent && ui::hasLayoutGroup(*parent)))
        out.emplace_back(depth, &node);
    for (const auto& child : node.children())
        collectLayoutRoots(*child, depth + 1, out);
}
} // namespace

void UiSystem::rebuildEveryLayout() {
    // The flags are cleared along with the queue; a root left flagged would be turned away by
    // markLayoutRootDirty from then on.
    for (const Ref<Node>& r : dirty_)
        if (Node* n = r.get()) n->layoutState().queued = false;
    dirty_.clear();
    std::vector<std::pair<int, Node*>> roots;
    for (Scene* scene : {&engine_.activeScene(), &engine_.keptScene()})
        for (const auto& root : scene->roots())
            collectLayoutRoots(*root, 0, roots);
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, n] : roots) {
        (void)depth;
        if (!n->isDestroyed()) ui::rebuildLayoutRoot(*n, true);
    }
}

void UiSystem::rebuildDirtyLayouts() {
    if (layoutEverything_) {
        rebuildEveryLayout();
        return;
    }
    for (int pass = 0; pass < kMaxRebuildPasses && !dirty_.empty(); ++pass) {
        std::vector<Ref<Node>> roots;
        // Marks made while this pass rebuilds land in the emptied dirty_ and are handled by the
        // next pass.
        roots.swap(dirty_);
        // A root laid out whole since it was last marked (a block lays itself out when it starts,
        // and everything in it with it) is no longer waiting; one marked again after that is.
        std::vector<std::pair<int, Node*>> live;
        for (const Ref<Node>& r : roots) {
            Node* n = r.get();
            if (!n) continue;
            Node::LayoutState& state = n->layoutState();
            state.queued = false;
            // Marked in pass 5 and laid out in 6, a root is dropped; marked again in 6, it is
            // kept, because 6 <= 6. Inactive roots are dropped too.
            if (n->activeInHierarchy() && state.laidOutIn <= state.markedIn) live.emplace_back(depthOf(*n), n);
        }
        // Outer layouts first: they may resize the inner ones.
        std::stable_sort(live.begin(), live.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [depth, n] : live) {
            (void)depth;
            if (!n->isDestroyed()) ui::rebuildLayoutRoot(*n);
        }
    }
}

void UiSystem::watch(Component& owner, LayoutFieldWatch& fields) {
    fields.watcher_ = this;
    fields.owner_ = &owner;
    // The current stamp is the baseline, so only changes made after this point mark the layout.
    fields.watchedStamp_ = fields.layoutStamp();
}

void UiSystem::unwatch(LayoutFieldWatch& fields) {
    // A queued entry stays and is skipped: it holds the owner by reference, so it is safe
    // whatever happens to the owner meanwhile.
    if (fields.watcher_ == this) fields.watcher_ = nullptr;
}

void UiSystem::layoutFieldWritten(LayoutFieldWatch& fields) {
    fields.queued_ = true;
    written_.push_back({Ref<Component>(fields.owner_), &fields});
}

// Walks by index because a notice can append to written_, which may move its elements.
void UiSystem::noticeFieldEdits() {
    // What a notice writes (an input field showing its text) is noticed in the same pass.
    for (std::size_t i = 0; i < written_.size(); ++i) {
        // The owner is resolved before fields is followed, because the plain pointer cannot tell
        // whether its object still exists.
        Component* owner = written_[i].owner.get();
        if (!owner) continue;
        LayoutFieldWatch& fields = *written_[i].fields;
        // Cleared before the notice, so a write made inside it queues again. If nothing more
        // changes, that second entry finds an equal stamp and ends there.
        fields.queued_ = false;
        if (fields.watcher_ != this) continue;
        fields.layoutFieldsNoticed();
        // Taken after the notice, to include what it wrote; an equal stamp means the write changed
        // nothing that counts for the layout.
        const std::size_t s = fields.layoutStamp();
        if (s == fields.watchedStamp_) continue;
        fields.watchedStamp_ = s;
        markLayoutForRebuild(owner->node());
    }
    written_.clear();
}

void LayoutFieldWatch::layoutFieldWritten() {
    if (watcher_ && !queued_) watcher_->layoutFieldWritten(*this);
}

// --- the hierarchy seen by the raycasters ----------------------------------------------------

void UiSystem::structureChanged(Node& where) {
    ++structureVersion_;
    // findModule may give null, and then only the version moves.
    if (DrawingOrders* orders = engine_.findModule<DrawingOrders>()) orders->nodeChanged(where);
}

void UiSystem::nodeMoved(Node& node, Node* formerParent) {
    ++structureVersion_;
    if (DrawingOrders* orders = engine_.findModule<DrawingOrders>()) orders->nodeMoved(node, formerParent);
}

void UiSystem::canvasesChanged() {
    ++structureVersion_;
    if (DrawingOrders* orders = engine_.findModule<DrawingOrders>()) orders->canvasesChanged();
}

// --- canvases -------------------------------------------------------------------------------

void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    eraseOne(canvases_, &canvas);
}

void UiSystem::placeCanvases() {
    // A copy, so canvases may be added or removed while others are placed.
    const std::vector<Canvas*> list = canvases_;
    for (Canvas* c : list)
        if (!c->isDestroyed() && c->isActiveAndEnabled()) c->placeOnScreen();
}

int UiSystem::canvasOrder(const Canvas& root) {
    // The versions start at 0 and 1, so the first call sorts. addCanvas and removeCanvas do not
    // move the version; a new order needs one of the three change notices above.
    if (canvasOrderVersion_ != structureVersion_) {
        canvasOrder_.clear();
        for (Canvas* c : canvases_)
            if (!c->isDestroyed() && c->isRootCanvas()) canvasOrder_.push_back(c);
        std::stable_sort(canvasOrder_.begin(), canvasOrder_.end(), [](const Canvas* a, const Canvas* b) {
            return isBeforeInHierarchy(a->node(), b->node());
        });
        canvasOrderVersion_ = structureVersion_;
    }
    auto it = std::find(canvasOrder_.begin(), canvasOrder_.end(), &root);
    // The result is -1 for a canvas that is not among the registered roots.
    return it == canvasOrder_.end() ? -1 : static_cast<int>(it - canvasOrder_.begin());
}

// --- raycasters and event systems -----------------------------------------------------------

void UiSystem::addRaycaster(BaseRaycaster& raycaster) {
    if (std::find(raycasters_.begin(), raycasters_.end(), &raycaster) == raycasters_.end())
        raycasters_.push_back(&raycaster);
}

void UiSystem::removeRaycaster(BaseRaycaster& raycaster) {
    eraseOne(raycasters_, &raycaster);
}

void UiSystem::addEventSystem(EventSystem& system) {
    // The order of adding matters: currentEventSystem takes the front, and removing that one
    // promotes the next.
    if (std::find(eventSystems_.begin(), eventSystems_.end(), &system) == eventSystems_.end())
        eventSystems_.push_back(&system);
}

void UiSystem::removeEventSystem(EventSystem& system) {
    eraseOne(eventSystems_, &system);
}

// --- hierarchy order ------------------------------------------------------------------------

bool isBeforeInHierarchy(const Node& a, const Node& b) {
    // A node is not before itself, as the ordering given to std::stable_sort requires.
    if (&a == &b) return false;
    std::vector<const Node*> pa, pb;
    for (const Node* n = &a; n; n = n->parent())
        pa.push_back(n);
    for (const Node* n = &b; n; n = n->parent())
        pb.push_back(n);
    const Node* ra = pa.back();
    const Node* rb = pb.back();
    if (ra != rb) {
        Engine& e = a.engine();
        const bool aKept = ra->scene() == &e.keptScene(), bKept = rb->scene() == &e.keptScene();
        // With one root kept and the other not, a comes first exactly when b is the kept one.
        if (aKept != bKept) return bKept;
        return ra->siblingIndex() < rb->siblingIndex();
    }
    // Walk down from the shared root to where the paths part.
    std::size_t ia = pa.size() - 1, ib = pb.size() - 1;
    // For Root/Panel/A against Root/Panel/B/Text, ia goes from 2 to 1 and ib from 3 to 2; A and B
    // then differ, and their sibling indices decide.
    while (ia > 0 && ib > 0 && pa[ia - 1] == pb[ib - 1]) {
        --ia;
        --ib;
    }
    if (ia == 0) return true; // a is an ancestor of b: drawn first
    if (ib == 0) return false;
    return pa[ia - 1]->siblingIndex() < pb[ib - 1]->siblingIndex();
}

} // namespace engine
