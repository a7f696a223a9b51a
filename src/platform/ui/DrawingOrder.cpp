#include "platform/ui/DrawingOrder.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentCast.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {

enum class Kind : unsigned char { Other, Graphic, Canvas, Group, Mask };

// What a component is to the walk, with where that base sits in it. Both are the same for every
// object of a class, so they are remembered per class in a small table whose misses ask again.
struct Classified {
    Kind kind;
    std::ptrdiff_t offset;
};

template <class T> Classified classifiedAs(Component* c, Kind kind) {
    T* t = ui::componentAs<T>(c);
    return t ? Classified{kind, reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)} : Classified{Kind::Other, 0};
}

Classified classify(Component* c) {
    struct Slot {
        const detail::ClassTable* table = nullptr;
        Classified what{Kind::Other, 0};
    };
    thread_local Slot slots[256];
    const detail::ClassTable* table = &c->classTable();
    Slot& s = slots[(reinterpret_cast<std::uintptr_t>(table) * 0x9E3779B97F4A7C15ull) >> 56];
    if (s.table == table) return s.what;
    Classified what = classifiedAs<Graphic>(c, Kind::Graphic);
    if (what.kind == Kind::Other) what = classifiedAs<Canvas>(c, Kind::Canvas);
    if (what.kind == Kind::Other) what = classifiedAs<CanvasGroup>(c, Kind::Group);
    if (what.kind == Kind::Other) what = classifiedAs<RectMask2D>(c, Kind::Mask);
    s = {table, what};
    return what;
}

template <class T> T* as(Component* c, const Classified& what) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + what.offset);
}
} // namespace

// Node ids, each with a number: open addressing over a table kept between frames (ids are
// never 0).
class DrawingOrder::IdTable {
public:
    bool empty() const { return count_ == 0; }

    // True when the id was not in yet; it keeps the number it had.
    bool insert(std::uint64_t id, int value = 0) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = slotOf(id);
        while (slots_[i].id != 0) {
            if (slots_[i].id == id) return false;
            i = (i + 1) & mask_;
        }
        slots_[i] = {id, value};
        ++count_;
        return true;
    }

    // The number of the id; null when it is not in.
    int* find(std::uint64_t id) {
        if (count_ == 0) return nullptr;
        for (std::size_t i = slotOf(id); slots_[i].id != 0; i = (i + 1) & mask_)
            if (slots_[i].id == id) return &slots_[i].value;
        return nullptr;
    }
    bool contains(std::uint64_t id) const { return const_cast<IdTable*>(this)->find(id) != nullptr; }

    void clear() {
        if (count_ == 0) return;
        std::fill(slots_.begin(), slots_.end(), Slot{});
        count_ = 0;
    }

private:
    struct Slot {
        std::uint64_t id = 0;
        int value = 0;
    };
    std::size_t slotOf(std::uint64_t id) const {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        const std::size_t size = std::max<std::size_t>(64, old.size() * 2);
        slots_.assign(size, Slot{});
        mask_ = size - 1;
        shift_ = 64;
        for (std::size_t s = size; s > 1; s >>= 1)
            --shift_;
        count_ = 0;
        for (const Slot& s : old)
            if (s.id != 0) insert(s.id, s.value);
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t count_ = 0;
};

// --- one order ------------------------------------------------------------------------------

void DrawingOrder::Lists::clear() {
    entries.clear();
    placements.clear();
    filters.clear();
    canvases.clear();
    visits.clear();
}

bool DrawingOrder::placementKept(std::size_t i, std::uint64_t rectMoves) {
    Placement& p = now_.placements[i];
    if (p.checkedAt == rectMoves) return true;
    if (p.version != now_.entries[i].node->rectVersion()) return false;
    p.checkedAt = rectMoves;
    return true;
}

const DrawingOrder::Placement& DrawingOrder::placement(std::size_t i, std::uint64_t rectMoves) {
    if (placementKept(i, rectMoves)) return now_.placements[i];
    Placement& p = now_.placements[i];
    const Node& n = *now_.entries[i].node;
    p.checkedAt = rectMoves;
    const glm::mat4& m = n.localToWorld();
    p.version = n.rectVersion();
    p.origin = glm::vec3(m[3]);
    p.ex = glm::vec3(m[0]);
    p.ey = glm::vec3(m[1]);
    p.rect = localRect(n);
    const glm::vec2 o(p.origin), ex(p.ex), ey(p.ey);
    const glm::vec2 corners[4] = {o + ex * p.rect.x + ey * p.rect.y, o + ex * (p.rect.x + p.rect.width) + ey * p.rect.y,
                                  o + ex * p.rect.x + ey * (p.rect.y + p.rect.height),
                                  o + ex * (p.rect.x + p.rect.width) + ey * (p.rect.y + p.rect.height)};
    p.lo = p.hi = corners[0];
    for (const glm::vec2& c : corners) {
        p.lo = glm::min(p.lo, c);
        p.hi = glm::max(p.hi, c);
    }
    const glm::vec2 far = glm::max(glm::abs(p.lo), glm::abs(p.hi));
    const float slack = 1e-3f * (1.0f + std::max(far.x, far.y));
    p.lo -= slack;
    p.hi += slack;
    return p;
}

bool DrawingOrder::sortingFlagsChanged() const {
    for (const CanvasMet& c : now_.canvases)
        if (c.canvas->overrideSorting != c.overrideSorting) return true;
    return false;
}

void DrawingOrder::rebuild(const IdTable* dirty, const std::vector<std::uint64_t>& moved) {
    std::swap(now_, last_);
    now_.clear();
    dirty_ = dirty;
    newestKnown_ = dirty ? newestMet_ : 0;
    newestMet_ = 0;
    oldToNew_.assign(last_.filters.size(), -1);
    moved_ = &moved;
    movedFrom_->clear();
    movedFound_ = false;

    // Groups and masks above the sorting canvas govern all of it; outermost first.
    Node& top = sorting_->node();
    std::vector<Node*> above;
    for (Node* p = top.parent(); p; p = p->parent())
        above.push_back(p);
    int filter = -1;
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        Node& n = **it;
        for (std::size_t i = 0; i < n.componentCount(); ++i) {
            Component* c = n.componentAt(i);
            if (c->isDestroyed() || !c->enabled()) continue;
            const bool group = ui::componentAs<CanvasGroup>(c) != nullptr;
            if (group || ui::componentAs<RectMask2D>(c)) filter = addFilter(*c, group, filter);
        }
    }
    const bool topMet = dirty && !last_.visits.empty() && last_.visits.front().id == top.id();
    walk(top, topMet ? 0 : -1, filter, sorting_);
    newestMet_ = std::max(newestMet_, newestKnown_);
    dirty_ = nullptr;
}

int DrawingOrder::addFilter(Component& c, bool isGroup, int parent) {
    const int index = static_cast<int>(now_.filters.size());
    now_.filters.push_back({&c, c.id(), isGroup, parent});
    // The same component in the last list: what was copied from there and pointed at it
    // points at it here.
    for (std::size_t i = 0; i < last_.filters.size(); ++i)
        if (last_.filters[i].id == c.id()) {
            oldToNew_[i] = index;
            break;
        }
    return index;
}

// Where the last walk met a node: among the children it met below the node's parent (from
// `begin` to `end`), where children mostly keep their order, so the search starts from where the
// last one was found (`cursor`); else, for a node that moved here from elsewhere, wherever it
// was. -1: the last walk did not meet it.
int DrawingOrder::lastVisitOf(int& cursor, int begin, int end, std::uint64_t id) {
    const auto& visits = last_.visits;
    for (int i = cursor; i < end; i = visits[static_cast<std::size_t>(i)].visitEnd)
        if (visits[static_cast<std::size_t>(i)].id == id) {
            cursor = visits[static_cast<std::size_t>(i)].visitEnd;
            return i;
        }
    // Put before its siblings.
    for (int i = begin; i < cursor; i = visits[static_cast<std::size_t>(i)].visitEnd)
        if (visits[static_cast<std::size_t>(i)].id == id) return i;
    if (!movedFound_) {
        for (std::uint64_t m : *moved_)
            if (m <= newestKnown_) movedFrom_->insert(m, -1);
        if (!movedFrom_->empty())
            for (std::size_t i = 0; i < visits.size(); ++i)
                if (int* at = movedFrom_->find(visits[i].id)) *at = static_cast<int>(i);
        movedFound_ = true;
    }
    const int* at = movedFrom_->find(id);
    return at ? *at : -1;
}

// The walk in drawing order. Every graphic counts for the depth, also those of nested canvases
// that draw with this group; a nested canvas that sorts by itself is left out with its subtree.
void DrawingOrder::walk(Node& n, int oldVisit, int filter, const Canvas* owner) {
    if (n.isDestroyed() || !n.activeInHierarchy()) return;
    if (oldVisit >= 0 && !dirty_->contains(n.id())) {
        const Visit& v = last_.visits[static_cast<std::size_t>(oldVisit)];
        if (v.owner == owner && mapFilter(v.incomingFilter) == filter) {
            copySubtree(oldVisit);
            return;
        }
    }
    newestMet_ = std::max(newestMet_, n.id());
    const std::size_t at = now_.visits.size();
    now_.visits.push_back({n.id(), static_cast<int>(now_.entries.size()), 0, static_cast<int>(now_.filters.size()),
                           0, static_cast<int>(now_.canvases.size()), 0, 0, filter, owner});

    const Canvas* here = nullptr;
    scratchFilters_.clear();
    scratchGraphics_.clear();
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component* c = n.componentAt(i);
        if (c->isDestroyed() || !c->enabled()) continue;
        const Classified what = classify(c);
        switch (what.kind) {
        case Kind::Graphic:
            scratchGraphics_.push_back(as<Graphic>(c, what));
            break;
        case Kind::Canvas:
            if (!here) here = as<Canvas>(c, what);
            break;
        case Kind::Group:
        case Kind::Mask:
            scratchFilters_.push_back({c, what.kind == Kind::Group});
            break;
        case Kind::Other:
            break;
        }
    }
    if (here) now_.canvases.push_back({here, here->overrideSorting});
    if (!here || !here->overrideSorting || here == sorting_) {
        for (const auto& [c, isGroup] : scratchFilters_)
            filter = addFilter(*c, isGroup, filter);
        if (here) owner = here;
        for (Graphic* g : scratchGraphics_) {
            now_.entries.push_back({g, &n, owner, filter});
            now_.placements.emplace_back();
        }
        const int end = oldVisit >= 0 ? last_.visits[static_cast<std::size_t>(oldVisit)].visitEnd : 0;
        int cursor = oldVisit + 1;
        for (const auto& child : n.children()) {
            Node& k = *child;
            if (k.isDestroyed() || !k.activeInHierarchy()) continue;
            // A node made since the last walk is new, and so is all below it.
            const int old = dirty_ && k.id() <= newestKnown_ ? lastVisitOf(cursor, oldVisit + 1, end, k.id()) : -1;
            walk(k, old, filter, owner);
        }
    }
    Visit& v = now_.visits[at];
    v.entryEnd = static_cast<int>(now_.entries.size());
    v.filterEnd = static_cast<int>(now_.filters.size());
    v.canvasEnd = static_cast<int>(now_.canvases.size());
    v.visitEnd = static_cast<int>(now_.visits.size());
}

// The subtree did not change: its part of every list is the last walk's, moved to where it
// lands now.
void DrawingOrder::copySubtree(int oldVisit) {
    const Visit& v = last_.visits[static_cast<std::size_t>(oldVisit)];
    const int entryShift = static_cast<int>(now_.entries.size()) - v.entryBegin;
    const int filterShift = static_cast<int>(now_.filters.size()) - v.filterBegin;
    const int canvasShift = static_cast<int>(now_.canvases.size()) - v.canvasBegin;
    const int visitShift = static_cast<int>(now_.visits.size()) - oldVisit;
    for (int f = v.filterBegin; f < v.filterEnd; ++f) {
        Filter copy = last_.filters[static_cast<std::size_t>(f)];
        copy.parent = mapFilter(copy.parent);
        oldToNew_[static_cast<std::size_t>(f)] = static_cast<int>(now_.filters.size());
        now_.filters.push_back(copy);
    }
    for (int e = v.entryBegin; e < v.entryEnd; ++e) {
        Entry copy = last_.entries[static_cast<std::size_t>(e)];
        copy.filter = mapFilter(copy.filter);
        now_.entries.push_back(copy);
    }
    now_.placements.insert(now_.placements.end(), last_.placements.begin() + v.entryBegin,
                           last_.placements.begin() + v.entryEnd);
    now_.canvases.insert(now_.canvases.end(), last_.canvases.begin() + v.canvasBegin,
                         last_.canvases.begin() + v.canvasEnd);
    for (int w = oldVisit; w < v.visitEnd; ++w) {
        Visit copy = last_.visits[static_cast<std::size_t>(w)];
        copy.entryBegin += entryShift;
        copy.entryEnd += entryShift;
        copy.filterBegin += filterShift;
        copy.filterEnd += filterShift;
        copy.canvasBegin += canvasShift;
        copy.canvasEnd += canvasShift;
        copy.visitEnd += visitShift;
        copy.incomingFilter = mapFilter(copy.incomingFilter);
        now_.visits.push_back(copy);
    }
}

// --- the orders of an engine ----------------------------------------------------------------

DrawingOrder::DrawingOrder(const Canvas& sorting)
    : sorting_(&sorting), sortingRef_(const_cast<Canvas*>(&sorting)), sortingId_(sorting.id()),
      movedFrom_(std::make_unique<IdTable>()) {}

DrawingOrder::~DrawingOrder() = default;

DrawingOrders::DrawingOrders(Engine& engine)
    : EngineModule(engine), dirty_(std::make_unique<DrawingOrder::IdTable>()) {}

DrawingOrders::~DrawingOrders() = default;

// A node's ancestors are marked with it, so a walk finds its way down to every change. Marking
// stops at a node marked before: its ancestors are. Nodes made since the orders were walked are
// in none of them and are walked afresh anyway: only the ancestors they have in common with the
// orders are marked.
void DrawingOrders::mark(Node* node) {
    while (node && node->id() > newestListed_)
        node = node->parent();
    for (; node; node = node->parent())
        if (!dirty_->insert(node->id())) return;
}

// A node that is not active is in no order, and neither is what changes below it; one that goes
// inactive is marked while it still reads active (its graphics are disabled first). Once every
// order is to be walked afresh (a canvas came or went: a scene unloading), nothing is marked.
void DrawingOrders::nodeChanged(Node& node) {
    if (!orders_.empty() && !everything_ && node.activeInHierarchy()) mark(&node);
}

void DrawingOrders::nodeMoved(Node& node, Node* formerParent) {
    if (orders_.empty() || everything_) return;
    // Where it was, it may have been active.
    mark(formerParent);
    if (!node.activeInHierarchy()) return;
    mark(&node);
    // A node marked before it moved: its new ancestors are not yet.
    mark(node.parent());
    moved_.push_back(node.id());
}

DrawingOrder& DrawingOrders::orderOf(const Canvas& sorting) {
    bringUpToDate();
    DrawingOrder* order = nullptr;
    for (const auto& o : orders_)
        if (o->sorting_ == &sorting && o->sortingId_ == sorting.id()) order = o.get();
    if (!order) {
        orders_.push_back(std::unique_ptr<DrawingOrder>(new DrawingOrder(sorting)));
        order = orders_.back().get();
        rebuild(*order, true);
    } else if (!followChanges || order->sortingFlagsChanged()) {
        rebuild(*order, true);
    }
    order->used_ = true;
    return *order;
}

void DrawingOrders::bringUpToDate() {
    if (!everything_ && dirty_->empty()) return;
    // The orders nobody asked for since the last time are dropped (one asked for again is walked
    // afresh), and so are those whose canvas is gone. A canvas that came or went may change any
    // group: then every order is walked afresh.
    std::erase_if(orders_, [](const auto& o) { return !o->used_ || !o->sortingRef_; });
    for (const auto& o : orders_) {
        rebuild(*o, everything_ || !followChanges);
        o->used_ = false;
    }
    dirty_->clear();
    moved_.clear();
    everything_ = false;
}

void DrawingOrders::rebuild(DrawingOrder& order, bool full) {
    order.rebuild(full ? nullptr : dirty_.get(), moved_);
    order.revision_ = ++revisions_;
    newestListed_ = std::max(newestListed_, order.newestMet_);
}

} // namespace engine
