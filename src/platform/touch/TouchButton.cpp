/*
 * Turns presses on screen buttons into held keys. A button passes its press and release to the
 * engine's TouchControls, which counts the holders of each key and injects a key change into
 * InputSystem only when a count leaves zero or returns to it.
 */
#include "platform/touch/TouchButton.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/touch/TouchControls.h"
#include "platform/touch/TouchJoystick.h"

namespace engine {

void TouchControls::hold(KeyCode key) {
    const int i = static_cast<int>(key);
    if (key == KeyCode::None || i < 0 || i >= kKeyCodeLimit) return;
    // With two buttons on one key, the first press takes the count from 0 to 1 and injects the
    // key; the second only makes it 2. The key goes up when the count falls from 1 to 0.
    if (holds_[static_cast<std::size_t>(i)]++ == 0)
        engine_.module<InputSystem>().injectKey(key, true, InputSource::TouchKit);
}

void TouchControls::release(KeyCode key) {
    const int i = static_cast<int>(key);
    // A release without a matching hold is ignored, which keeps the count from going negative.
    if (key == KeyCode::None || i < 0 || i >= kKeyCodeLimit || holds_[static_cast<std::size_t>(i)] == 0)
        return;
    if (--holds_[static_cast<std::size_t>(i)] == 0)
        engine_.module<InputSystem>().injectKey(key, false, InputSource::TouchKit);
}

int TouchControls::holders(KeyCode key) const {
    const int i = static_cast<int>(key);
    return i >= 0 && i < kKeyCodeLimit ? holds_[static_cast<std::size_t>(i)] : 0;
}

void TouchButton::reflect(Reflector& r) {
    r.field("key", key);
}

void TouchButton::OnDisable() {
    release();
}

void TouchButton::OnPointerDown(PointerEventData& data) {
    if (isPressed()) return;
    pressedBy_ = data.pointerId;
    // The key it holds is remembered, so a rebinding while pressed still lets go of the old one.
    heldKey_ = key;
    engine().module<TouchControls>().hold(heldKey_);
}

void TouchButton::OnPointerUp(PointerEventData& data) {
    // A second finger lifting off does not release the button; only the pointer that pressed it
    // does.
    if (isPressed() && data.pointerId == pressedBy_) release();
}

void TouchButton::release() {
    if (!isPressed()) return;
    pressedBy_ = -1;
    engine().module<TouchControls>().release(heldKey_);
    heldKey_ = KeyCode::None;
}

void registerTouchComponents() {
    // A function-local static is initialised once, so repeated calls register nothing again.
    static const bool once = [] {
        ComponentRegistry::global().add<TouchJoystick>();
        ComponentRegistry::global().add<TouchButton>();
        return true;
    }();
    (void)once;
}

} // namespace engine
