/*
 * Keeps a number inside a range and shows it by moving the anchors of a fill and a handle. Code
 * setters and pointer drags end in set, which clamps, stores, redraws and then notifies. A drag
 * turns the pointer into a 0 to 1 position along the parent rectangle and passes it to
 * setNormalizedValue. offset_ is fixed at the press and read on each later drag, so the press
 * handler has to run first.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::reflect(Reflector& r) {
    Selectable::reflect(r);
    r.ref("fillRect", fillRect);
    r.ref("handleRect", handleRect);
    r.field("direction", direction);
    r.field("minValue", minValue);
    r.field("maxValue", maxValue);
    r.field("wholeNumbers", wholeNumbers);
    r.field("value", value);
    r.field("onValueChanged", onValueChanged.persistentCalls);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    set(value, false);
}

// Fields written directly (by scene code or scripts) are brought into range here, silently.
void Slider::LateUpdate() {
    set(value, false);
}

// Bounds that are not finite are replaced before use. With whole numbers the limits shrink inward:
// for 0.5 to 3.7, a value of 3.6 rounds to 4 and is held at 3. The inner max keeps std::clamp's
// upper bound from falling below its lower one.
float Slider::clampValue(float v) const {
    const float lo = std::isfinite(minValue) ? minValue : 0.0f;
    const float hi = std::isfinite(maxValue) ? maxValue : lo;
    const float a = std::min(lo, hi), b = std::max(lo, hi);
    v = std::clamp(v, a, b);
    if (wholeNumbers) v = std::clamp(std::round(v), std::ceil(a), std::max(std::ceil(a), std::floor(b)));
    return v;
}

void Slider::set(float v, bool notify) {
    if (!std::isfinite(v)) {
        engine().log().write(LogLevel::Warning,
                             "Slider " + node().name() + ": ignored a value that is not a number");
        // Falls back to the current value, then to the minimum, then to 0, and stays silent
        // towards listeners.
        v = std::isfinite(value) ? value : std::isfinite(minValue) ? minValue : 0.0f;
        notify = false;
    }
    const float clamped = clampValue(v);
    const bool changed = clamped != value;
    // Stored and drawn before the event runs, so listeners that read the slider see the new value.
    value = clamped;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value);
}

void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

float Slider::normalizedValue() const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Written as a negation so that a NaN bound also gives 0, as does an empty range. Otherwise 4
    // in a range of 2 to 10 gives 0.25.
    if (!(hi - lo > 1e-6f)) return 0.0f;
    return std::clamp((value - lo) / (hi - lo), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float v) {
    // Left to set, which logs it; std::clamp would let a NaN through.
    if (!std::isfinite(v)) return set(v, true);
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    set(lo + (hi - lo) * std::clamp(v, 0.0f, 1.0f), true);
}

void Slider::setMinValue(float v) {
    minValue = v;
    set(value, true);
}

void Slider::setMaxValue(float v) {
    maxValue = v;
    set(value, true);
}

void Slider::setWholeNumbers(bool v) {
    wholeNumbers = v;
    set(value, true);
}

int Slider::axis() const {
    return direction == Direction::BottomToTop || direction == Direction::TopToBottom ? 1 : 0;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

// At 0.25 left to right the fill spans 0 to 0.25 and the handle sits at 0.25; right to left the
// fill spans 0.75 to 1 and the handle sits at 0.75. The other axis stays stretched over 0 to 1.
void Slider::updateVisuals() {
    const float nv = normalizedValue();
    const int a = axis();
    if (Node* fill = fillRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        if (reversed())
            lo[a] = 1.0f - nv;
        else
            hi[a] = nv;
        setAnchors(*fill, lo, hi);
    }
    if (Node* handle = handleRect.get()) {
        glm::vec2 lo(0.0f), hi(1.0f);
        lo[a] = hi[a] = reversed() ? 1.0f - nv : nv;
        setAnchors(*handle, lo, hi);
    }
}

Node* Slider::clickRect() const {
    if (Node* h = handleRect.get(); h && h->parent()) return h->parent();
    if (Node* f = fillRect.get(); f && f->parent()) return f->parent();
    return nullptr;
}

void Slider::updateDrag(const PointerEventData& data) {
    Node* area = clickRect();
    if (!area) return;
    glm::vec2 local;
    if (!screenPointToLocalPointInRectangle(*area, data.position, data.pressEventCamera(), local)) return;
    const Rect r = localRect(*area);
    const int a = axis();
    if (!(r.size()[a] > 0.0f)) return;
    // In an area 200 wide starting at -100, a pointer at 0 with an offset of 10 gives 90 / 200 =
    // 0.45.
    const float along = std::clamp((local[a] - r.min()[a] - offset_[a]) / r.size()[a], 0.0f, 1.0f);
    setNormalizedValue(reversed() ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != PointerEventData::Left || !isInteractable()) return;
    // Cleared on each press, or a press beside the handle would reuse the grip of an earlier one.
    offset_ = glm::vec2(0.0f);
    Node* handle = handleRect.get();
    glm::vec2 local;
    // Pressed on the handle: it keeps its place under the pointer instead of jumping.
    if (handle && rectangleContainsScreenPoint(*handle, data.position, data.pressEventCamera()) &&
        screenPointToLocalPointInRectangle(*handle, data.position, data.pressEventCamera(), local)) {
        offset_ = local - localRect(*handle).center();
    } else {
        updateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != PointerEventData::Left || !isActiveAndEnabled() || !isInteractable()) return;
    updateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

} // namespace engine
