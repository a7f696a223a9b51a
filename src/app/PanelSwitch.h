#pragma once

#include "platform/core/Component.h"

namespace avicle {

// A menu button's way of opening and closing a panel (the oath, the settings, the race and
// mission choosers): the panel is shown or hidden, nothing else changes.
class PanelSwitch : public engine::Component {
    ENGINE_COMPONENT(PanelSwitch)
public:
    engine::Ref<engine::Node> panel;

    void reflect(engine::Reflector& r) override;

    void Show();
    void Hide();
};

} // namespace avicle
