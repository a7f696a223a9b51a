/*
 * Keeps a pressed flag beside the ordinary button behaviour: the base class handles each pointer
 * event first, then the flag is set or cleared.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystickButton.h"

#include "platform/core/Reflection.h"

namespace avicle {

void ZR_VirtualJoystickButton::reflect(engine::Reflector& r) {
    engine::Button::reflect(r);
    r.field("isPressed", isPressed);
}

void ZR_VirtualJoystickButton::OnPointerDown(engine::PointerEventData& data) {
    engine::Button::OnPointerDown(data);
    isPressed = true;
}

void ZR_VirtualJoystickButton::OnPointerUp(engine::PointerEventData& data) {
    engine::Button::OnPointerUp(data);
    isPressed = false;
}

} // namespace avicle
