#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class BaseRaycaster;
class Canvas;
class Component;
class EventSystem;
class LayoutFieldWatch;
class Node;

// The interface layer's part of the frame loop. Before the frame's updates the screen-space
// canvases take the screen's (or their camera's) size and place; after every LateUpdate the
// canvases are placed again, the owners of layout fields written since the last time are looked
// at (a layout they feed is marked when what it reads changed), and the layouts marked dirty
// during the frame are rebuilt, outermost first.
class UiSystem : public EngineModule {
public:
    explicit UiSystem(Engine& engine);
    int order() const override { return 10; }
    void onInputAdvance() override;
    void onLateUpdate() override;

    static UiSystem& of(Engine& engine);

    // --- the hierarchy seen by the raycasters ---------------------------------------------
    // Bumped whenever graphics, canvases or filters come or go or the hierarchy changes, so
    // that cached orders are rebuilt.
    std::uint64_t structureVersion() const { return structureVersion_; }
    // What changed is named, so that the drawing orders walk again only there: a node's place
    // among its siblings, its rectangle, its graphics or filters; or a node moved to another
    // parent (`formerParent` is the one it left, null for a root).
    void structureChanged(Node& where);
    void nodeMoved(Node& node, Node* formerParent);
    // A canvas came or went: every drawing order is worked out again.
    void canvasesChanged();
    // Bumped when a graphic's raycast target flag is written.
    std::uint64_t raycastFieldsVersion() const { return raycastFieldsVersion_; }
    void raycastFieldsChanged() { ++raycastFieldsVersion_; }

    // --- layouts --------------------------------------------------------------------------
    void markLayoutRootDirty(Node& root);
    // Rebuilds the roots marked so far.
    void rebuildDirtyLayouts();
    // Rebuilds every layout of the scene whole after each frame's updates instead, marked or
    // not: the reference that the marks and the rebuilds that leave parts out are held to.
    void setLayoutEverything(bool on) { layoutEverything_ = on; }
    bool hasDirtyLayouts() const { return !dirty_.empty(); }
    // The root whose rebuild runs now: marks made meanwhile are its own doing and are dropped.
    Node* rebuildingRoot() const { return rebuilding_; }
    void setRebuildingRoot(Node* root) { rebuilding_ = root; }
    // Layouts a rebuild resized from outside their own tree, marked once the rebuild is done.
    void deferLayoutMark(Node& node) { deferred_.emplace_back(&node); }
    std::vector<Ref<Node>> takeDeferredMarks() { return std::exchange(deferred_, {}); }

    // While watched (from OnEnable to OnDisable), writes to an owner's layout fields are
    // noticed at the end of the frame's updates.
    void watch(Component& owner, LayoutFieldWatch& fields);
    void unwatch(LayoutFieldWatch& fields);
    // A watched owner's field was written.
    void layoutFieldWritten(LayoutFieldWatch& fields);

    // --- canvases -------------------------------------------------------------------------
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    // The place of a root canvas among the enabled root canvases in hierarchy order: later
    // ones draw over earlier ones of the same sorting order.
    int canvasOrder(const Canvas& root);
    void placeCanvases();

    // --- raycasters and event systems -----------------------------------------------------
    void addRaycaster(BaseRaycaster& raycaster);
    void removeRaycaster(BaseRaycaster& raycaster);
    const std::vector<BaseRaycaster*>& raycasters() const { return raycasters_; }
    void addEventSystem(EventSystem& system);
    void removeEventSystem(EventSystem& system);
    // The first enabled event system; null when there is none.
    EventSystem* currentEventSystem() const {
        return eventSystems_.empty() ? nullptr : eventSystems_.front();
    }

private:
    struct Written {
        Ref<Component> owner;
        LayoutFieldWatch* fields;
    };
    void noticeFieldEdits();
    void rebuildEveryLayout();

    std::uint64_t structureVersion_ = 1;
    std::uint64_t raycastFieldsVersion_ = 0;
    // The roots waiting, each once (its node's layout state says it is queued).
    std::vector<Ref<Node>> dirty_;
    Node* rebuilding_ = nullptr;
    bool layoutEverything_ = false;
    std::vector<Ref<Node>> deferred_;
    std::vector<Written> written_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> canvasOrder_;
    std::uint64_t canvasOrderVersion_ = 0;
    std::vector<BaseRaycaster*> raycasters_;
    std::vector<EventSystem*> eventSystems_;
};

// True when `a` comes before `b` in depth-first scene order (an ancestor before its
// descendants; the active scene before the kept nodes).
bool isBeforeInHierarchy(const Node& a, const Node& b);

} // namespace engine
