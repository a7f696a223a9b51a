/*
 * Adds render component types to the global registry; the static initialiser runs once, so
 * repeated calls add nothing more.
 */
#include "platform/render/RenderComponents.h"

#include "platform/core/ComponentRegistry.h"

namespace engine {

void registerRenderComponents() {
    static const bool once = [] {
        ComponentRegistry& r = ComponentRegistry::global();
        r.add<MeshRenderer>();
        r.add<LineRenderer>();
        r.add<Light>();
        r.add<Animator>();
        return true;
    }();
    (void)once;
}

} // namespace engine
