/*
 * Hands the package from the pad to the drone on first contact, then switches the pad off once the
 * package has swung into place.
 */
#include "missions/PickupPannel.h"

#include "missions/DeliveryManager.h"
#include "missions/MapMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace avicle {

using namespace engine;

void PickupPannel::reflect(Reflector& r) {
    r.ref("deliveryManager", deliveryManager);
    r.ref("mapMarker", mapMarker);
    r.ref("player", player);
    r.ref("DeliveryObject", DeliveryObject);
    r.method("TurnOff", &PickupPannel::TurnOff);
}

// The manager is looked up afresh, while a marker that was already assigned is kept.
void PickupPannel::Awake() {
    deliveryManager = engine().findObjectOfType<DeliveryManager>(true);
    if (!mapMarker) mapMarker = getComponent<MapMarker>();
}

void PickupPannel::OnTriggerEnter(Collider& other) {
    if (other.node().name() != "Body") return;
    // The package is hooked once; a second touch while it travels changes nothing.
    if (node().childCount() < 3) return;
    player = &other.node();
    if (mapMarker) mapMarker->isActive = false;
    if (deliveryManager) deliveryManager->DropOff();
    // The package is the pad's third child. Moving it to the drone takes a pad with three children
    // down to two, which the check above then rejects. It also keeps the package visible when
    // TurnOff deactivates the pad.
    DeliveryObject = node().child(2);
    DeliveryObject->setParent(player);
    Tween::rotateLocal(*DeliveryObject, glm::vec3(0.0f), 2.0f);
    Tween::moveLocal(*DeliveryObject, {0.0f, -1.2f, 0.0f}, 1.0f).onComplete([this, self = Ref<PickupPannel>(this)] {
        if (self) TurnOff();
    });
}

void PickupPannel::TurnOff() {
    node().setActive(false);
}

} // namespace avicle
