#pragma once

#include "platform/core/Component.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/EventHandlers.h"

namespace engine {

// An on-screen button bound to a key code: the key is held while the button is pressed, so key
// queries report it like a keyboard key. Several buttons may hold the same key; it is released
// when the last lets go. Hiding the button lets go of it.
class TouchButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
    ENGINE_COMPONENT(TouchButton)
public:
    KeyCode key = KeyCode::None;

    void reflect(Reflector& r) override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    bool isPressed() const { return pressedBy_ >= 0; }

private:
    void release();

    int pressedBy_ = -1;
    KeyCode heldKey_ = KeyCode::None;
};

// Makes TouchJoystick and TouchButton known by class name. Safe to call more than once.
void registerTouchComponents();

} // namespace engine
