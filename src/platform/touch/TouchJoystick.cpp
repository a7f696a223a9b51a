/*
 * Turns the drag of one pointer into two named axis values. Pointer events store an offset limited
 * to the radius; value() applies the dead zone and the switched-off directions, and both the knob
 * and the provider registered with InputSystem take their numbers from it. The provider is added
 * on enable and removed on disable, and the first pointer down owns the stick until it is
 * released.
 */
#include "platform/touch/TouchJoystick.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TouchJoystick::reflect(Reflector& r) {
    r.field("horizontalAxis", horizontalAxis);
    r.field("verticalAxis", verticalAxis);
    r.ref("knob", knob);
    r.field("radius", radius);
    r.field("deadZone", deadZone);
    r.field("up", up);
    r.field("down", down);
    r.field("left", left);
    r.field("right", right);
    r.field("invertVertical", invertVertical);
}

void TouchJoystick::OnEnable() {
    provide();
}

void TouchJoystick::OnDisable() {
    release();
    unprovide();
}

void TouchJoystick::OnDestroy() {
    unprovide();
}

void TouchJoystick::provide() {
    // Zero means no provider is registered, so a repeated call adds no second one.
    if (provider_) return;
    Ref<TouchJoystick> self(this);
    provider_ =
        engine().module<InputSystem>().addAxisProvider([self](std::string_view name) -> std::optional<float> {
            if (!self) return std::nullopt;
            return self->axis(name);
        });
}

void TouchJoystick::unprovide() {
    if (!provider_) return;
    // Looks the module up without requiring it; the id is forgotten whether or not an input system
    // is found.
    if (InputSystem* in = engine().findModule<InputSystem>()) in->removeAxisProvider(provider_);
    provider_ = 0;
}

void TouchJoystick::OnPointerDown(PointerEventData& data) {
    if (pointerId_) return; // another finger has it
    pointerId_ = data.pointerId;
    follow(data);
}

// The knob follows the finger from the first move, not only past the drag threshold.
void TouchJoystick::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void TouchJoystick::OnDrag(PointerEventData& data) {
    if (pointerId_ && *pointerId_ == data.pointerId) follow(data);
}

void TouchJoystick::OnPointerUp(PointerEventData& data) {
    if (pointerId_ && *pointerId_ == data.pointerId) release();
}

float TouchJoystick::effectiveRadius() const {
    if (radius > 0.0f) return radius;
    const glm::vec2 size = rectSize(node());
    // A 300 by 200 rectangle gives 100. The floor of 1 keeps value() from dividing by zero on an
    // empty rectangle.
    return std::max(1.0f, 0.5f * std::min(size.x, size.y));
}

void TouchJoystick::follow(const PointerEventData& data) {
    glm::vec2 local(0.0f);
    // When the point cannot be mapped into the rectangle, the last offset stays.
    if (!screenPointToLocalPointInRectangle(node(), data.position, data.pressEventCamera(), local)) return;
    glm::vec2 offset = local - localRect(node()).center();
    const float reach = effectiveRadius();
    const float len = glm::length(offset);
    // Scaling both parts keeps the direction: with a reach of 100, an offset of (300, 400) has
    // length 500 and becomes (60, 80).
    if (len > reach) offset *= reach / len;
    offset_ = offset;
    placeKnob();
}

void TouchJoystick::release() {
    pointerId_.reset();
    offset_ = glm::vec2(0.0f);
    placeKnob();
}

glm::vec2 TouchJoystick::value() const {
    glm::vec2 v = offset_ / effectiveRadius();
    // The dead zone tests the length of the whole vector, before any direction is removed, and
    // what passes is not rescaled. An offset of (60, 80) at radius 100 reads (0.6, 0.8), or (0.6,
    // 0) with up switched off.
    if (glm::length(v) < deadZone) return glm::vec2(0.0f);
    if ((v.x > 0.0f && !right) || (v.x < 0.0f && !left)) v.x = 0.0f;
    if ((v.y > 0.0f && !up) || (v.y < 0.0f && !down)) v.y = 0.0f;
    // The offset was limited by the radius at the time of the drag; the clamp covers a radius made
    // smaller since.
    return glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f));
}

std::optional<float> TouchJoystick::axis(std::string_view name) const {
    if (name == horizontalAxis) return value().x;
    // Inversion changes only the reported axis; value() and the knob still follow the finger.
    if (name == verticalAxis) return invertVertical ? -value().y : value().y;
    return std::nullopt;
}

void TouchJoystick::placeKnob() {
    if (!knob) return;
    // Placed from value(), not the raw offset, so the knob rests at the centre inside the dead
    // zone and does not move in a switched-off direction.
    setAnchoredPosition(*knob, value() * effectiveRadius());
}

void TouchJoystick::setDirection(JoystickDirection d, bool on) {
    switch (d) {
    case JoystickDirection::Up:
        up = on;
        break;
    case JoystickDirection::Down:
        down = on;
        break;
    case JoystickDirection::Left:
        left = on;
        break;
    case JoystickDirection::Right:
        right = on;
        break;
    }
    // Moves a held knob at once. The raw offset is kept, so switching the direction back on
    // restores its part.
    placeKnob();
}

bool TouchJoystick::direction(JoystickDirection d) const {
    switch (d) {
    case JoystickDirection::Up:
        return up;
    case JoystickDirection::Down:
        return down;
    case JoystickDirection::Left:
        return left;
    case JoystickDirection::Right:
        return right;
    }
    return false;
}

} // namespace engine
