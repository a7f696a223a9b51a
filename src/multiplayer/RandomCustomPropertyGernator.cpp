/*
 * Writes the ready state into a property set kept between calls and hands that set to the local
 * player; the button handler takes the same path.
 */
#include "multiplayer/RandomCustomPropertyGernator.h"

#include "platform/core/Reflection.h"
#include "platform/net/Network.h"

namespace avicle {

void RandomCustomPropertyGernator::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.method("SetCustomNumber", &RandomCustomPropertyGernator::SetCustomNumber);
    r.method("OnClick_Button", &RandomCustomPropertyGernator::OnClick_Button);
}

void RandomCustomPropertyGernator::SetCustomNumber(bool isReady) {
    _myCustomProperties["RandomNumber"] = isReady;
    // Without a local player the value just stays in the set.
    if (const engine::PlayerRef& me = engine::Network::localPlayer()) me->setCustomProperties(_myCustomProperties);
}

void RandomCustomPropertyGernator::OnClick_Button(bool isReady) {
    SetCustomNumber(isReady);
}

} // namespace avicle
