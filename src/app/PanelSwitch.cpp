/*
 * Registers Show and Hide by name and applies them to one panel; with no panel set, both do
 * nothing.
 */
#include "app/PanelSwitch.h"

#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void PanelSwitch::reflect(Reflector& r) {
    r.ref("panel", panel);
    r.method("Show", &PanelSwitch::Show);
    r.method("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show() {
    if (panel) panel->setActive(true);
}

void PanelSwitch::Hide() {
    if (panel) panel->setActive(false);
}

} // namespace avicle
