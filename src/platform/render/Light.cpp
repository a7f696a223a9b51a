/*
 * Passes the light's settings to a Reflector under fixed names; no lighting is computed here.
 */
#include "platform/render/Light.h"

#include "platform/core/Reflection.h"

namespace engine {

void Light::reflect(Reflector& r) {
    r.field("type", type);
    r.field("color", color);
    r.field("range", range);
    r.field("intensity", intensity);
    r.field("spotAngle", spotAngle);
}

} // namespace engine
