/*
 * Registers the outline's three settings with the reflector, each under its own name.
 */
#include "platform/ui/Outline.h"

#include "platform/core/Reflection.h"

namespace engine {

void Outline::reflect(Reflector& r) {
    r.field("effectColor", effectColor);
    r.field("effectDistance", effectDistance);
    r.field("useGraphicAlpha", useGraphicAlpha);
}

} // namespace engine
