#pragma once

#include "platform/core/Component.h"
#include "platform/ui/EventHandlers.h"

namespace avicle {

// The full-screen panel behind an open menu: a press on it, outside the menu, closes the menu.
class ZR_UI_PanelCancel : public engine::Component, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(ZR_UI_PanelCancel)
public:
    void OnPointerDown(engine::PointerEventData& data) override;
};

} // namespace avicle
