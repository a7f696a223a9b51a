#pragma once

#include "platform/core/Component.h"
#include "platform/net/NetValue.h"

namespace avicle {

// Publishes the local player's ready state as the player property "RandomNumber", which every
// member's player list shows as a tick.
class RandomCustomPropertyGernator : public engine::Component {
    ENGINE_COMPONENT(RandomCustomPropertyGernator)
public:
    engine::NetProperties _myCustomProperties;

    void SetCustomNumber(bool isReady);
    void OnClick_Button(bool isReady);
    void reflect(engine::Reflector& r) override;
};

} // namespace avicle
