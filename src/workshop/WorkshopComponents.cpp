/*
 * Adds the five workshop component classes to the one global component registry, which has to
 * happen before anything looks them up there by class name.
 */
#include "workshop/WorkshopComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "workshop/PropellerRemovalTool.h"
#include "workshop/SwipeDetect.h"
#include "workshop/Tray.h"
#include "workshop/WorkShopManager.h"
#include "workshop/WorkshopDroneScript.h"

namespace avicle {

void registerWorkshopComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<WorkShopManager>();
    r.add<Tray>();
    r.add<WorkshopDroneScript>();
    r.add<PropellerRemovalTool>();
    r.add<SwipeDetect>();
}

} // namespace avicle
