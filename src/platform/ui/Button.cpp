/*
 * Turns a left click, or a call from code or scripts, into onClick, but only while the button is
 * active, enabled and interactable.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflection.h"

namespace engine {

void Button::reflect(Reflector& r) {
    Selectable::reflect(r);
    r.field("onClick", onClick.persistentCalls);
    r.method("Press", &Button::press);
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerEventData::Left) return;
    press();
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace engine
