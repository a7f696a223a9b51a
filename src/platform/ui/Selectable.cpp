/*
 * Tints a target graphic from three flags: pointer inside, pointer down and selected. The pointer
 * and selection handlers set a flag and call applyState, which works the state out afresh each
 * time, so no stored state can go stale. Selection takes a detour: a press asks the event system
 * to select this node, and hasSelection_ is set in OnSelect, not by the press itself.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void Selectable::reflect(Reflector& r) {
    r.field("interactable", interactable);
    r.ref("targetGraphic", targetGraphic);
    r.field("normalColor", normalColor);
    r.field("highlightedColor", highlightedColor);
    r.field("pressedColor", pressedColor);
    r.field("selectedColor", selectedColor);
    r.field("disabledColor", disabledColor);
}

void Selectable::Awake() {
    rectData(node());
}

void Selectable::OnEnable() {
    applyState();
}

// The flags are dropped so that a widget enabled again doesn't come back highlighted, pressed or
// selected.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    applyState();
}

bool Selectable::isInteractable() const {
    return interactable && groupsAllowInteraction(node());
}

void Selectable::setInteractable(bool value) {
    if (interactable == value) return;
    interactable = value;
    // Gives up the selection only if this node holds it; another object's selection stays.
    if (!value) {
        EventSystem* es = EventSystem::current();
        if (es && es->currentSelectedGameObject() == &node()) es->setSelectedGameObject(nullptr);
    }
    applyState();
}

// The order of the tests is the priority: a selected widget held under the pointer is Pressed, and
// after the release Selected, not Highlighted.
Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (hasSelection_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::applyState() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    switch (currentState()) {
    case State::Normal:
        g->tint = normalColor;
        break;
    case State::Highlighted:
        g->tint = highlightedColor;
        break;
    case State::Pressed:
        g->tint = pressedColor;
        break;
    case State::Selected:
        g->tint = selectedColor;
        break;
    case State::Disabled:
        g->tint = disabledColor;
        break;
    }
}

void Selectable::select() {
    EventSystem* es = EventSystem::current();
    if (es && !es->alreadySelecting()) es->setSelectedGameObject(&node());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    if (isInteractable()) {
        EventSystem* es = data.eventSystem() ? data.eventSystem() : EventSystem::current();
        if (es && !es->alreadySelecting()) es->setSelectedGameObject(&node(), &data);
    }
    // Set even when not interactable; currentState tests Disabled first, so the tint still shows
    // the disabled colour.
    pointerDown_ = true;
    applyState();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    pointerDown_ = false;
    applyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    applyState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    applyState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    applyState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    applyState();
}

} // namespace engine
