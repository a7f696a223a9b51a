#include "ar/ArComponents.h"

#include "ar/ArArrow.h"
#include "ar/ArArrowActivate.h"
#include "ar/ObjectSpawner.h"
#include "ar/PlacementIndicator.h"
#include "platform/core/ComponentRegistry.h"

namespace avicle {

void registerArComponents() {
    static const bool once = [] {
        auto& r = engine::ComponentRegistry::global();
        r.add<PlacementIndicator>();
        r.add<ObjectSpawner>();
        r.add<ArArrow>();
        r.add<ArArrowActivate>();
        return true;
    }();
    (void)once;
}

} // namespace avicle
