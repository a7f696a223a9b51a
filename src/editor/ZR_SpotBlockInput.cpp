/*
 * Finds the input's outline and switches it on request; one already bound is kept, and without any
 * SetOutline does nothing.
 */
#include "editor/ZR_SpotBlockInput.h"

#include "platform/core/Reflection.h"
#include "platform/ui/Outline.h"

namespace avicle {

using namespace engine;

void ZR_SpotBlockInput::reflect(Reflector& r) {
    r.ref("outline", outline);
}

void ZR_SpotBlockInput::Awake() {
    ZR_Spot::Awake();
    if (!outline) outline = getComponent<Outline>();
}

void ZR_SpotBlockInput::SetOutline(bool on) {
    if (outline) outline->setEnabled(on);
}

} // namespace avicle
