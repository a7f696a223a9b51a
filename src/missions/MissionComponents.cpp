/*
 * Enters the minimap and mission component types into the global component registry in one call.
 */
#include "missions/MissionComponents.h"

#include "missions/DeliveryDroneScript.h"
#include "missions/DeliveryManager.h"
#include "missions/DropoffPannel.h"
#include "missions/FireBargadeManager.h"
#include "missions/FireExtingusher.h"
#include "missions/InnerMap.h"
#include "missions/MapCanvasController.h"
#include "missions/MapMarker.h"
#include "missions/PickupPannel.h"
#include "missions/WaterSpray.h"
#include "platform/core/ComponentRegistry.h"

namespace avicle {

// A new mission component needs its header included above and an add line here. Types that share a
// header, such as InnerMap, MapArrow and MarkerGroup, still need separate entries.
void registerMissionComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<MapCanvasController>();
    r.add<MapMarker>();
    r.add<InnerMap>();
    r.add<MapArrow>();
    r.add<MarkerGroup>();
    r.add<DeliveryManager>();
    r.add<DeliveryDroneScript>();
    r.add<PickupPannel>();
    r.add<DropoffPannel>();
    r.add<FireBargadeManager>();
    r.add<FireExtingusher>();
    r.add<WaterSpray>();
}

} // namespace avicle
