#pragma once

#include "platform/core/Component.h"

namespace avicle {

class DeliveryManager;
class MapMarker;

// The pick-up pad: the drone's body touching it hooks the package under the drone and shows
// where it goes.
class PickupPannel : public engine::Component {
    ENGINE_COMPONENT(PickupPannel)
public:
    engine::Ref<DeliveryManager> deliveryManager;
    engine::Ref<MapMarker> mapMarker;
    engine::Ref<engine::Node> player;
    engine::Ref<engine::Node> DeliveryObject;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void TurnOff();
};

} // namespace avicle
