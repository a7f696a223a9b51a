/*
 * Turns each frame's mouse or touch state into events for the handlers on nodes, and keeps the
 * single current selection. Update() fills one PointerEventData per mouse button or finger,
 * raycasts to find the front-most node, then runs the press, release, hover and drag steps on it.
 * Those steps share state through that record: the press stores its targets, a drag withdraws the
 * click, and the release reads both and clears them. Handlers run through events::execute, which
 * logs what they throw, so one failing handler does not stop the frame.
 */
#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/BaseRaycaster.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDoubleClickTime = 0.3f;
constexpr int kMouseButtons = 3;

// Buttons 0, 1 and 2 map to -1, -2 and -3, since mouse buttons and fingers share the one pointers_
// map.
int mousePointerId(int button) {
    return -1 - button;
}
} // namespace

namespace events {
void logHandlerError(Node& node, const char* what) {
    node.engine().log().write(LogLevel::Error, "event handler on " + node.name() + ": " + what);
}
} // namespace events

// Null when nothing was hit or when the raycaster that made the hit has gone.
Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* m = pointerCurrentRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    BaseRaycaster* m = pointerPressRaycast.module.get();
    return m ? m->eventCamera() : nullptr;
}

void EventSystem::reflect(Reflector& r) {
    r.ref("firstSelectedGameObject", firstSelectedGameObject);
    r.field("pixelDragThreshold", pixelDragThreshold);
}

void EventSystem::OnEnable() {
    UiSystem::of(engine()).addEventSystem(*this);
}

void EventSystem::OnDisable() {
    UiSystem::of(engine()).removeEventSystem(*this);
    // Presses, drags and hovers are forgotten without further events; once enabled again, the
    // system starts with blank pointers.
    pointers_.clear();
}

void EventSystem::Start() {
    // A selection made before Start is kept.
    if (firstSelectedGameObject && !selected_) setSelectedGameObject(firstSelectedGameObject.get());
}

EventSystem* EventSystem::current() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    UiSystem* ui = e->findModule<UiSystem>();
    return ui ? ui->currentEventSystem() : nullptr;
}

// --- selection ------------------------------------------------------------------------------

void EventSystem::setSelectedGameObject(Node* node, BaseEventData* data) {
    // Stops a select or deselect handler from starting a second change halfway through this one.
    if (selecting_) {
        engine().log().write(LogLevel::Warning,
                             "EventSystem: a selection was asked for while one was being made; ignored");
        return;
    }
    if (node == selected_.get()) return;
    selecting_ = true;
    BaseEventData own(this);
    BaseEventData& d = data ? *data : own;
    // selected_ still names the old node while OnDeselect runs and already names the new one while
    // OnSelect runs. Either node may be null, in which case execute does nothing.
    events::execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(d); });
    selected_ = node;
    events::execute<ISelectHandler>(node, [&](ISelectHandler& h) { h.OnSelect(d); });
    selecting_ = false;
}

void EventSystem::deselectIfSelectionChanged(Node* pressed, BaseEventData& data) {
    Node* selectable = events::handlerNode<ISelectHandler>(pressed);
    // A press on empty space gives null here and so clears the selection too. Nothing new is
    // selected at this point.
    if (selectable != selected_.get()) setSelectedGameObject(nullptr, &data);
}

// --- raycasts -------------------------------------------------------------------------------

void EventSystem::raycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    UiSystem* ui = engine().findModule<UiSystem>();
    if (!ui) return;
    // Held by value, so raycasters that register or leave during the loop do not disturb it.
    const std::vector<BaseRaycaster*> list = ui->raycasters();
    for (BaseRaycaster* r : list)
        if (!r->isDestroyed() && r->isActiveAndEnabled()) r->raycast(data, results);
    // Stable, so hits that compare equal keep the order in which the raycasters reported them.
    std::stable_sort(results.begin(), results.end(), raycastFrontFirst);
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = pointerData(pointerId);
    return d && d->pointerCurrentRaycast.node;
}

const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

PointerEventData& EventSystem::pointer(int id) {
    // Each record is allocated separately, so a reference to one stays valid while others are
    // added to the map.
    auto& slot = pointers_[id];
    if (!slot) {
        slot = std::make_unique<PointerEventData>(this);
        slot->pointerId = id;
    }
    return *slot;
}

void EventSystem::raycastPointer(PointerEventData& d) {
    raycastAll(d, scratch_);
    // Reset first, so a pointer over nothing does not keep last frame's hit. The loop then takes
    // the first result whose node still exists.
    d.pointerCurrentRaycast = RaycastResult{};
    for (const RaycastResult& r : scratch_)
        if (r.node) {
            d.pointerCurrentRaycast = r;
            break;
        }
}

// --- the frame ------------------------------------------------------------------------------

void EventSystem::Update() {
    UiSystem& ui = UiSystem::of(engine());
    if (ui.currentEventSystem() != this) return;
    // The first finger also drives the mouse; while fingers are down they speak for themselves.
    if (Input::touchCount() > 0)
        processTouches();
    else
        processMouse();
}

void EventSystem::processMouse() {
    const glm::vec2 at(Input::mousePosition());
    PointerEventData& left = pointer(mousePointerId(0));
    // Taken before the loop, which overwrites left.position with the new place.
    const glm::vec2 moved = at - left.position;
    for (int b = 0; b < kMouseButtons; ++b) {
        PointerEventData& d = pointer(mousePointerId(b));
        d.reset();
        d.button = b;
        d.delta = moved;
        d.position = at;
        d.scrollDelta = Input::mouseScrollDelta();
    }
    // The buttons share one position, so a single raycast serves all three.
    raycastPointer(left);
    for (int b = 1; b < kMouseButtons; ++b)
        pointer(mousePointerId(b)).pointerCurrentRaycast = left.pointerCurrentRaycast;

    for (int b = 0; b < kMouseButtons; ++b) {
        PointerEventData& d = pointer(mousePointerId(b));
        // A press and release within one frame are both handled, in that order, and the drag step
        // is then skipped.
        if (Input::getMouseButtonDown(b)) processPress(d);
        if (Input::getMouseButtonUp(b)) processRelease(d);
        // Hover follows the left pointer alone; otherwise handlers would hear each enter and exit
        // three times.
        if (b == 0) processEnterExit(d, d.pointerCurrentRaycast.node.get());
        if (Input::getMouseButton(b) && !Input::getMouseButtonUp(b)) processDrag(d);
    }
    if (left.scrollDelta != glm::vec2(0.0f)) {
        events::executeHierarchy<IScrollHandler>(left.pointerCurrentRaycast.node.get(),
                                                 [&](IScrollHandler& h) { h.OnScroll(left); });
    }
}

void EventSystem::processTouches() {
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        PointerEventData& d = pointer(t.fingerId);
        d.reset();
        d.button = PointerEventData::Left;
        const bool began = t.phase == TouchPhase::Began;
        const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A new finger has no earlier position to measure from, so its delta is zero.
        d.delta = began ? glm::vec2(0.0f) : t.position - d.position;
        d.position = t.position;
        d.scrollDelta = glm::vec2(0.0f);
        raycastPointer(d);
        if (began) {
            processEnterExit(d, d.pointerCurrentRaycast.node.get());
            processPress(d);
        }
        if (ended) {
            processRelease(d);
            processEnterExit(d, nullptr);
            // The reference d dangles from here on, hence the continue. lastPress goes with the
            // record, so a later touch counts its clicks from 1.
            pointers_.erase(t.fingerId);
            continue;
        }
        processDrag(d);
    }
}

// Handlers may destroy what they are sent to; nodes are read again from the pointer's
// references after every dispatch.
void EventSystem::processPress(PointerEventData& d) {
    const Ref<Node> over = d.pointerCurrentRaycast.node;
    d.eligibleForClick = true;
    // With a zero delta processDrag returns early, so no drag begins in the frame of the press.
    d.delta = glm::vec2(0.0f);
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    deselectIfSelectionChanged(over.get(), d);

    Ref<Node> pressed = events::executeHierarchy<IPointerDownHandler>(
        over.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) pressed = events::handlerNode<IPointerClickHandler>(over.get());
    const float now = static_cast<float>(engine().time().unscaledTime);
    // Timed from press to press on the same node: presses at 1.0 and 1.2 seconds count 2, and
    // another at 1.6 starts again at 1.
    if (pressed && pressed == d.lastPress && now - d.clickTime < kDoubleClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    d.pointerDrag = events::handlerNode<IDragHandler>(over.get());
    if (d.pointerDrag)
        events::execute<IInitializePotentialDragHandler>(
            d.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::processRelease(PointerEventData& d) {
    const Ref<Node> pressed = d.pointerPress;
    // The up event goes to the node that took the press, wherever the pointer is now.
    events::execute<IPointerUpHandler>(pressed.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    Node* clickTarget = events::handlerNode<IPointerClickHandler>(d.pointerCurrentRaycast.node.get());
    // A click needs the release to resolve to the pressed node and no drag to have withdrawn
    // eligibility.
    if (pressed && pressed.get() == clickTarget && d.eligibleForClick)
        events::execute<IPointerClickHandler>(pressed.get(),
                                              [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.pointerDrag && d.dragging)
        events::execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // After a drag that gave up the press this is null, so the next press starts a new click
    // count.
    d.lastPress = pressed;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::processDrag(PointerEventData& d) {
    if (!d.pointerDrag || !d.isPointerMoving()) return;
    if (!d.dragging) {
        // Negative settings count as zero, as squaring would otherwise make them positive. With a
        // threshold of 10, an offset of (6, 7) gives 85 and waits, while (6, 8) gives 100 and
        // starts the drag.
        const float threshold = static_cast<float>(std::max(pixelDragThreshold, 0));
        const glm::vec2 off = d.position - d.pressPosition;
        if (d.useDragThreshold && glm::dot(off, off) < threshold * threshold) return;
        events::execute<IBeginDragHandler>(d.pointerDrag.get(),
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // When another node took the press, it gets its up event now and is forgotten, so the release
    // does not send a second one.
    if (d.pointerPress != d.pointerDrag) {
        events::execute<IPointerUpHandler>(d.pointerPress.get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    d.eligibleForClick = false;
    events::execute<IDragHandler>(d.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::processEnterExit(PointerEventData& d, Node* entered) {
    Node* old = d.pointerEnter.get();
    // If the old node was destroyed, the surviving entries in hovered still hear the exit, and the
    // new chain is then entered from scratch.
    if (!entered || !old) {
        for (const Ref<Node>& h : d.hovered)
            events::execute<IPointerExitHandler>(h.get(),
                                                 [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        d.hovered.clear();
        d.pointerEnter = nullptr;
        if (!entered) return;
    }
    if (old == entered) return;
    // Nodes from the common ancestor upwards hear nothing. Moving from one child of a panel to its
    // sibling exits the first and enters the second, while the panel stays hovered.
    Node* common = nullptr;
    for (Node* a = old; a && !common; a = a->parent())
        if (entered->isChildOf(*a)) common = a;
    for (Node* t = old; t && t != common; t = t->parent()) {
        events::execute<IPointerExitHandler>(t, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        std::erase_if(d.hovered, [t](const Ref<Node>& h) { return h.get() == t || !h; });
    }
    d.pointerEnter = entered;
    for (Node* t = entered; t && t != common; t = t->parent()) {
        events::execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.emplace_back(t);
    }
}

} // namespace engine
