#pragma once

#include "platform/ui/Button.h"

namespace avicle {

// A button of the programming scene's on-screen joystick: pressed from its pointer-down until
// its pointer-up.
class ZR_VirtualJoystickButton : public engine::Button {
    ENGINE_COMPONENT(ZR_VirtualJoystickButton)
public:
    bool isPressed = false;

    void reflect(engine::Reflector& r) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};

} // namespace avicle
