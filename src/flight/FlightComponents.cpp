/*
 * Hands fifteen component types to the global component registry in one call, the multiplayer
 * check among them.
 */
#include "flight/FlightComponents.h"

#include "flight/CameraController.h"
#include "flight/CameraScript.h"
#include "flight/CameraZoomPinch.h"
#include "flight/ControllerModes.h"
#include "flight/DragObject.h"
#include "flight/DroneCamera.h"
#include "flight/DroneCollision.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "flight/MouseLook.h"
#include "flight/Movement.h"
#include "flight/UIEditorScript.h"
#include "multiplayer/CheckMultiplayer.h"
#include "platform/core/ComponentRegistry.h"

namespace avicle {

// Nothing here guards against a second call: each add simply runs again, so repeating it relies on
// the registry accepting a type it already holds.
void registerFlightComponents() {
    auto& r = engine::ComponentRegistry::global();
    r.add<DroneMovementScript>();
    r.add<DroneMovement>();
    r.add<ElisaScript>();
    // A subclass of ElisaScript that adds no behaviour, yet it is registered as a type of its own.
    r.add<DronePropelers>();
    r.add<DroneCollision>();
    r.add<Movement>();
    r.add<CameraScript>();
    r.add<DroneCamera>();
    r.add<CameraController>();
    r.add<CameraZoomPinch>();
    r.add<ControllerModes>();
    r.add<DragObject>();
    r.add<MouseLook>();
    r.add<UIEditorScript>();
    r.add<CheckMultiplayer>();
}

} // namespace avicle
