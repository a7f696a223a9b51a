#pragma once

#include "EngineCore/ZR_OpenTable.h"
#include "editor/I_ZR_Drag.h"
#include "editor/I_ZR_Spot.h"
#include "editor/ZR_Pointer.h"
#include "platform/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
class Canvas;
}

namespace avicle {

class I_ZR_Raycaster;
class ZR_UI_ContextMenuManager;

// Turns the pointer into editing: a press finds the thing under it, moving drags it (the ghost
// block shows where a block would land), releasing drops it. A press held still, or the
// secondary button, asks for the block's context menu. Every move publishes OnDrag, every
// release OnPointerUpEnd.
class ZR_DragDropManager : public engine::Component {
    ENGINE_COMPONENT(ZR_DragDropManager)
public:
    engine::Ref<engine::Node> draggedObjectsTransform;
    engine::Ref<engine::Node> _ghostBlock;
    bool isDragging = false;
    float detectionDistance = 40.0f;
    float _holdCounter = 0.0f;
    glm::vec2 _lastPosition{0.0f};

    static ZR_DragDropManager* Instance();

    void reflect(engine::Reflector& r) override;
    // Before the blocks, whose spots it lists.
    int executionOrder() const override { return -90; }
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    I_ZR_Raycaster* Raycaster() const;
    engine::Node* DraggedObjectsTransform() const { return draggedObjectsTransform.get(); }
    I_ZR_Drag* CurrentDrag() const { return _currentDrag.get(); }
    void SetCurrentDrag(I_ZR_Drag* drag) { _currentDrag = drag; }
    I_ZR_Spot* CurrentSpot() const { return _currentSpot.get(); }
    void SetCurrentSpot(I_ZR_Spot* spot) { _currentSpot = spot; }
    // The listed spots in the order they were listed (ties in the spot search go to the earlier).
    const std::vector<engine::Ref<I_ZR_Spot>>& SpotsList() const;
    engine::Node* GhostBlockTransform() const { return _ghostBlock.get(); }
    ZR_Pointer* Pointer() const { return _pointer.get(); }
    // The canvas that holds the dragged-objects container.
    static engine::Canvas* DragDropComponentsCanvas();

    void OnPointerDown();
    void OnRightPointerDownOrHold();
    void OnDrag();
    void OnPointerUp();
    void AddToSpotsList(I_ZR_Spot* spot);
    // The same for a spot whose component is known (a spot listing itself).
    void AddToSpotsList(const engine::Ref<I_ZR_Spot>& spot);
    void RemoveFromSpotsList(I_ZR_Spot* spot);

    // How many presses are waiting for the end of their frame (the press routine).
    int pendingPresses() const { return _pendingPresses; }

private:
    engine::Routine PressRoutine();
    ZR_UI_ContextMenuManager* contextMenuManager();
    bool listedAt(std::size_t index, const I_ZR_Spot* spot) const;

    // Where each listed spot stands in the list, by its address, in one open-addressed table: a
    // spot listing itself (every part of a block does as it wakes) allocates nothing.
    struct AddressHash {
        std::size_t operator()(const I_ZR_Spot* spot) const { return reinterpret_cast<std::uintptr_t>(spot); }
    };
    using SpotPlaces = ZR_OpenTable<const I_ZR_Spot*, std::size_t, AddressHash>;

    engine::Ref<ZR_UI_ContextMenuManager> _contextMenuManager;
    engine::Ref<engine::Component> _raycaster;
    engine::Ref<ZR_Pointer> _pointer;
    engine::Ref<I_ZR_Drag> _currentDrag;
    engine::Ref<I_ZR_Spot> _currentSpot;
    // A removal leaves a hole, closed up (keeping the order) when the list is next read: a
    // thousand blocks leaving cost a thousand steps, not a thousand searches of the list.
    mutable std::vector<engine::Ref<I_ZR_Spot>> _spotsList;
    mutable SpotPlaces _listed;
    mutable std::size_t _holes = 0;
    int _pendingPresses = 0;

    static engine::Ref<ZR_DragDropManager> _instance;
    static engine::Ref<engine::Canvas> _dragDropComponentsCanvas;
};

} // namespace avicle
