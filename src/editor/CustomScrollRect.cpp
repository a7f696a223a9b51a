#include "editor/CustomScrollRect.h"

#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void CustomScrollRect::reflect(Reflector& r) {
    ScrollRect::reflect(r);
    r.field("maximumTouchCount", maximumTouchCount);
}

glm::vec2 CustomScrollRect::MultiTouchPosition() const {
    const int n = std::min(Input::touchCount(), maximumTouchCount);
    glm::vec2 sum{0.0f};
    for (int i = 0; i < n; ++i)
        sum += Input::getTouch(i).position;
    return n > 0 ? sum / static_cast<float>(n) : sum;
}

template <class Pass> void CustomScrollRect::forward(PointerEventData& data, Pass pass) {
    if (data.button == PointerEventData::Middle) {
        // The scroll view hears a left-button drag; the event system keeps its middle button.
        data.button = PointerEventData::Left;
        pass(data);
        data.button = PointerEventData::Middle;
    }
    // Every finger sends its own drag; the first one alone moves the view, or a two-finger
    // scroll would count twice.
    if (Input::touchCount() >= maximumTouchCount && data.pointerId == Input::getTouch(0).fingerId) {
        // The scroll view measures a drag from where it was pressed, so the press moves with
        // the position to the fingers' midpoint; else the content jumps by half their spread.
        const glm::vec2 press = data.pressPosition;
        const glm::vec2 midpoint = MultiTouchPosition();
        data.pressPosition += midpoint - data.position;
        data.position = midpoint;
        pass(data);
        data.pressPosition = press;
    }
}

void CustomScrollRect::OnBeginDrag(PointerEventData& data) {
    forward(data, [this](PointerEventData& d) { ScrollRect::OnBeginDrag(d); });
}

void CustomScrollRect::OnDrag(PointerEventData& data) {
    forward(data, [this](PointerEventData& d) { ScrollRect::OnDrag(d); });
}

void CustomScrollRect::OnEndDrag(PointerEventData& data) {
    forward(data, [this](PointerEventData& d) { ScrollRect::OnEndDrag(d); });
}

} // namespace avicle
