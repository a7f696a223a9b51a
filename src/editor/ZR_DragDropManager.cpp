/*
 * Turns mouse input into the press, drag and release of one current drag, and keeps the list of
 * spots where it can land. Update reads the buttons; a press is resolved at the end of the frame
 * through the raycaster, and later moves go to the drag it found. A release ends that drag and
 * clears the state shared with it, the current spot and the ghost's parent. Spots sit in a vector
 * with a look-up from spot to index: removal leaves a hole, which SpotsList() closes on the next
 * read.
 */
#include "editor/ZR_DragDropManager.h"

#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "editor/ZR_Canvas.h"
#include "editor/ZR_Pointer.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace avicle {

using namespace engine;

Ref<ZR_DragDropManager> ZR_DragDropManager::_instance;
Ref<Canvas> ZR_DragDropManager::_dragDropComponentsCanvas;

namespace {
// A press held longer than this without moving asks for the context menu, and again after as
// long again.
constexpr float kHoldSeconds = 0.6f;
// Less than this between two frames is not a move: a click never moves a block.
constexpr float kMovePixels = 0.5f;
} // namespace

// The manager enabled last is the instance; the scene registry is asked only while the reference
// is empty. The result can still be null.
ZR_DragDropManager* ZR_DragDropManager::Instance() {
    if (!_instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current()) _instance = scene->find<ZR_DragDropManager>();
    return _instance.get();
}

void ZR_DragDropManager::reflect(Reflector& r) {
    r.ref("draggedObjectsTransform", draggedObjectsTransform);
    r.ref("_ghostBlock", _ghostBlock);
    r.field("isDragging", isDragging);
    r.field("detectionDistance", detectionDistance);
    r.field("_holdCounter", _holdCounter);
    r.field("_lastPosition", _lastPosition);
    r.method("OnPointerDown", &ZR_DragDropManager::OnPointerDown);
    r.method("OnRightPointerDownOrHold", &ZR_DragDropManager::OnRightPointerDownOrHold);
    r.method("OnDrag", &ZR_DragDropManager::OnDrag);
    r.method("OnPointerUp", &ZR_DragDropManager::OnPointerUp);
}

void ZR_DragDropManager::Awake() {
    // The raycaster has to sit on this same node. It is stored as a Component and cast back to its
    // interface in Raycaster(), which gives null if none was found.
    _raycaster = dynamic_cast<Component*>(getComponent<I_ZR_Raycaster>());
    if (draggedObjectsTransform) {
        _pointer = draggedObjectsTransform->getComponent<ZR_Pointer>();
        if (auto* z = draggedObjectsTransform->getComponentInParent<ZR_Canvas>(true)) _dragDropComponentsCanvas = z->Canvas();
    }
    engine().module<ZR_SceneRegistry>().add(*this);
}

void ZR_DragDropManager::OnEnable() {
    _instance = this;
}

void ZR_DragDropManager::Start() {
    _contextMenuManager = ZR_UI_ContextMenuManager::instance();
}

Canvas* ZR_DragDropManager::DragDropComponentsCanvas() {
    // Awake takes the canvas from a ZR_Canvas above the container; this fallback takes an engine
    // canvas above it directly.
    if (!_dragDropComponentsCanvas)
        if (ZR_DragDropManager* m = Instance())
            if (m->draggedObjectsTransform)
                _dragDropComponentsCanvas = m->draggedObjectsTransform->getComponentInParent<Canvas>(true);
    return _dragDropComponentsCanvas.get();
}

I_ZR_Raycaster* ZR_DragDropManager::Raycaster() const {
    return dynamic_cast<I_ZR_Raycaster*>(_raycaster.get());
}

ZR_UI_ContextMenuManager* ZR_DragDropManager::contextMenuManager() {
    if (!_contextMenuManager) _contextMenuManager = ZR_UI_ContextMenuManager::instance();
    return _contextMenuManager.get();
}

void ZR_DragDropManager::Update() {
    const glm::vec3 screen = Input::mousePosition();
    if (Input::getMouseButtonDown(0)) OnPointerDown();
    if (Input::getMouseButtonDown(1)) OnRightPointerDownOrHold();
    // Time adds up only while something is pressed and not yet dragged. At 0.25 s a frame the
    // counter reads 0.25, 0.5, 0.75: the third passes 0.6, asks for the menu and starts again from
    // 0.
    if (_currentDrag && !isDragging) {
        _holdCounter += Time::deltaTime();
        if (_holdCounter > kHoldSeconds) {
            OnRightPointerDownOrHold();
            _holdCounter = 0.0f;
        }
    }
    if (Input::getMouseButton(0)) {
        ZR_UI_ContextMenuManager* menus = contextMenuManager();
        const bool menuOpen = menus && menus->isActive;
        if (glm::distance(_lastPosition, glm::vec2(screen.x, screen.y)) > kMovePixels && !menuOpen) OnDrag();
    }
    if (Input::getMouseButtonUp(0)) {
        OnPointerUp();
        _holdCounter = 0.0f;
    }
    // Stored after the move test, which would otherwise measure a distance of 0 every time.
    _lastPosition = {screen.x, screen.y};
}

void ZR_DragDropManager::OnPointerDown() {
    // Counts the presses whose hit test has yet to run; PressRoutine takes each one off as it
    // resumes.
    ++_pendingPresses;
    startRoutine(PressRoutine());
}

Routine ZR_DragDropManager::PressRoutine() {
    // After the frame's updates and layout, so the hit test sees this frame's places.
    co_await EndOfFrame{};
    --_pendingPresses;
    if (_pointer) _pointer->UpdatePointerPosition();
    I_ZR_Raycaster* raycaster = Raycaster();
    const glm::vec3 screen = Input::mousePosition();
    I_ZR_Drag* drag = raycaster ? raycaster->GetDragAtPosition({screen.x, screen.y}) : nullptr;
    // Assigned even when null, so a press on empty ground leaves no earlier drag current.
    _currentDrag = drag;
    if (drag) drag->OnPointerDown();
}

void ZR_DragDropManager::OnRightPointerDownOrHold() {
    I_ZR_Raycaster* raycaster = Raycaster();
    if (!raycaster) return;
    const glm::vec3 screen = Input::mousePosition();
    // Tests the position afresh instead of using _currentDrag, so a secondary press works with no
    // primary press before it.
    if (I_ZR_Drag* drag = raycaster->GetDragAtPosition({screen.x, screen.y})) drag->OnRightPointerDownOrHold();
}

void ZR_DragDropManager::OnDrag() {
    if (I_ZR_Drag* drag = _currentDrag.get()) {
        drag->OnDrag();
        // From the first move on, the hold counter stops and the release counts as a drop.
        isDragging = true;
    }
    // Sent even when nothing is being dragged, as for a move that began on empty ground.
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnDrag);
}

void ZR_DragDropManager::OnPointerUp() {
    // A press released without a move is a click, and its drag hears nothing. This runs before
    // _currentSpot is cleared because the drag reads its target from there.
    if (I_ZR_Drag* drag = _currentDrag.get(); drag && isDragging) drag->OnPointerUp();
    _currentDrag = nullptr;
    _currentSpot = nullptr;
    // At the scene's root the ghost is on no canvas.
    if (_ghostBlock) _ghostBlock->setParent(nullptr, true);
    isDragging = false;
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
}

void ZR_DragDropManager::AddToSpotsList(I_ZR_Spot* spot) {
    // A block's spots are offered again as it starts: one listed already costs a look-up only.
    if (!spot) return;
    if (std::size_t* at = _listed.find(spot); at && listedAt(*at, spot)) return;
    AddToSpotsList(Ref<I_ZR_Spot>(spot));
}

void ZR_DragDropManager::AddToSpotsList(const Ref<I_ZR_Spot>& ref) {
    I_ZR_Spot* spot = ref.get();
    if (!spot) return;
    // A new entry gets the index that push_back is about to fill: with five slots, holes included,
    // that is 5.
    auto [at, added] = _listed.add(spot, _spotsList.size());
    // Listed already, unless the entry was left by a spot gone without leaving the list.
    if (!added && listedAt(*at, spot)) return;
    *at = _spotsList.size();
    _spotsList.push_back(ref);
}

void ZR_DragDropManager::RemoveFromSpotsList(I_ZR_Spot* spot) {
    std::size_t* at = spot ? _listed.find(spot) : nullptr;
    if (!at) return;
    if (listedAt(*at, spot)) {
        // The slot is emptied, not erased, so the indices stored for later spots stay right.
        _spotsList[*at] = nullptr;
        ++_holes;
    }
    _listed.erase(spot);
}

// An entry alone does not prove a spot is listed: it may be left from an earlier spot at the same
// address. It counts only if the list still holds this spot at that index.
bool ZR_DragDropManager::listedAt(std::size_t index, const I_ZR_Spot* spot) const {
    return index < _spotsList.size() && _spotsList[index].get() == spot;
}

// Closes the holes in one pass, keeping the order: in [A, null, C], A stays at 0, C moves from 2
// to 1 with its stored index, and the size becomes 2. The result is the member itself, so adding
// spots while walking it can invalidate the walk.
const std::vector<Ref<I_ZR_Spot>>& ZR_DragDropManager::SpotsList() const {
    // Only removals are counted, so a spot that went without leaving the list can remain as an
    // empty reference, and readers must check for null.
    if (_holes == 0) return _spotsList;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _spotsList.size(); ++i) {
        I_ZR_Spot* spot = _spotsList[i].get();
        if (!spot) continue;
        if (kept != i) {
            if (std::size_t* at = _listed.find(spot)) *at = kept;
            _spotsList[kept] = std::move(_spotsList[i]);
        }
        ++kept;
    }
    _spotsList.resize(kept);
    _holes = 0;
    return _spotsList;
}

} // namespace avicle
