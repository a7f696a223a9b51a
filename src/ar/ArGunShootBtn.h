#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace avicle {

// The fire button: the gun fires while it is held.
class ArGunShootBtn : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(ArGunShootBtn)
public:
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
};

} // namespace avicle
