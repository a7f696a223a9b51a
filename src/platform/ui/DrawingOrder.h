#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Canvas;
class Component;
class Graphic;
class Node;

// The graphics of one sorting group (a root canvas, or a nested one that overrides sorting,
// with the nested canvases that draw with it) in drawing order: later in the hierarchy draws in
// front, so a graphic's place in the list is its drawing depth. Each graphic carries the canvas
// it belongs to (the nearest enabled one above it) and the nearest of the filters (canvas groups
// and masks) that govern it. Only active nodes and enabled components are in the list.
//
// The list is kept between frames. When the hierarchy changes, only the subtrees that changed
// are walked again; the rest is copied over from the last list, with what was worked out about
// it (a graphic's place in the world is kept until its node moves).
class DrawingOrder {
public:
    ~DrawingOrder();
    struct Entry {
        Graphic* graphic;
        Node* node;
        const Canvas* owner;
        int filter; // -1: none
    };
    struct Filter {
        Component* component;
        std::uint64_t id;
        bool isGroup; // a canvas group; else a mask
        int parent;   // the next filter out; always earlier in the list
    };
    // Where an entry's rectangle lies in the world, worked out from its node's matrix and
    // rectangle and kept while the node's version stays the same.
    struct Placement {
        static constexpr std::uint64_t kUnknown = ~std::uint64_t{0};
        Placement() {} // the rest is written when first worked out
        std::uint64_t version = kUnknown;
        // The engine's count of rectangle moves when the version was last compared: while no
        // rectangle moved, the node need not be asked.
        std::uint64_t checkedAt = kUnknown;
        glm::vec3 origin, ex, ey;
        Rect rect;
        // The world x and y that the rectangle covers, widened by far more than any rounding:
        // a ray along z (an overlay's) outside them misses it.
        glm::vec2 lo, hi;
    };

    const std::vector<Entry>& entries() const { return now_.entries; }
    const std::vector<Filter>& filters() const { return now_.filters; }
    // The placement of entry `i`, worked out again if its node moved since; `rectMoves` is the
    // engine's count of rectangle moves.
    const Placement& placement(std::size_t i, std::uint64_t rectMoves);
    // Whether that placement holds as it is.
    bool placementKept(std::size_t i, std::uint64_t rectMoves);
    // A number no other state of any order had: it changes whenever the list does.
    std::uint64_t revision() const { return revision_; }

private:
    friend class DrawingOrders;
    // One active node met by the walk, and the ranges of the lists its subtree filled.
    struct Visit {
        std::uint64_t id;
        int entryBegin, entryEnd;
        int filterBegin, filterEnd;
        int canvasBegin, canvasEnd;
        int visitEnd;
        int incomingFilter;
        const Canvas* owner;
    };
    // A canvas met by the walk, with the sorting flag that decided whether its subtree belongs.
    struct CanvasMet {
        const Canvas* canvas;
        bool overrideSorting;
    };
    struct Lists {
        std::vector<Entry> entries;
        std::vector<Placement> placements;
        std::vector<Filter> filters;
        std::vector<CanvasMet> canvases;
        std::vector<Visit> visits;
        void clear();
    };
    class IdTable;

    explicit DrawingOrder(const Canvas& sorting);
    // Walks the group again; with `dirty`, the subtrees met by the last walk whose nodes are
    // not in it are copied from the last list instead, also below nodes that `moved` here.
    void rebuild(const IdTable* dirty, const std::vector<std::uint64_t>& moved);
    // Whether a canvas of the group changed how it sorts since the last walk.
    bool sortingFlagsChanged() const;
    void walk(Node& n, int oldVisit, int filter, const Canvas* owner);
    void copySubtree(int oldVisit);
    int addFilter(Component& c, bool isGroup, int parent);
    int lastVisitOf(int& cursor, int begin, int end, std::uint64_t id);
    int mapFilter(int oldIndex) const { return oldIndex < 0 ? -1 : oldToNew_[static_cast<std::size_t>(oldIndex)]; }

    const Canvas* sorting_;
    Ref<Canvas> sortingRef_;
    std::uint64_t sortingId_;
    Lists now_, last_;
    std::vector<int> oldToNew_;
    std::vector<std::pair<Component*, bool>> scratchFilters_;
    std::vector<Graphic*> scratchGraphics_;
    const IdTable* dirty_ = nullptr;
    // Where the last walk met the nodes that moved since, found when first needed.
    const std::vector<std::uint64_t>* moved_ = nullptr;
    std::unique_ptr<IdTable> movedFrom_;
    bool movedFound_ = false;
    // The newest node the last walk met: any node made since has a larger id.
    std::uint64_t newestMet_ = 0, newestKnown_ = 0;
    std::uint64_t revision_ = 0;
    bool used_ = true;
};

// The drawing orders of the sorting groups that raycasters look at, and what changed in the
// hierarchy since they were last brought up to date. The interface layer tells it of every
// change that can move, add or remove a graphic or a filter, naming the node; the orders are
// brought up to date when a raycaster next asks for one.
class DrawingOrders : public EngineModule {
public:
    explicit DrawingOrders(Engine& engine);
    ~DrawingOrders() override;

    // Off, every order is worked out from scratch whenever it is asked for (for tests that
    // compare the two ways).
    static inline bool followChanges = true;

    // The node changed: its place among its siblings, its rectangle, its graphics or filters.
    void nodeChanged(Node& node);
    // The node moved to another parent; `formerParent` is the one it left (null for a root).
    void nodeMoved(Node& node, Node* formerParent);
    // A canvas came or went: every order is worked out again.
    void canvasesChanged() { everything_ = true; }

    // The order of the group sorted by `sorting`, up to date.
    DrawingOrder& orderOf(const Canvas& sorting);

private:
    void mark(Node* node);
    void bringUpToDate();
    void rebuild(DrawingOrder& order, bool full);

    std::vector<std::unique_ptr<DrawingOrder>> orders_;
    std::unique_ptr<DrawingOrder::IdTable> dirty_;
    std::vector<std::uint64_t> moved_;
    bool everything_ = false;
    std::uint64_t revisions_ = 0;
    // No order lists a node with a larger id.
    std::uint64_t newestListed_ = 0;
};

} // namespace engine
