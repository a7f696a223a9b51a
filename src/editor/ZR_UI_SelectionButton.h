#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
}

namespace avicle {

class ZR_UI_BlocksSelectionViewer;
class ZR_UI_SelectionPanel;

// A category button of the palette: shows its panel and hides the others; one without a panel
// shows them all.
class ZR_UI_SelectionButton : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_SelectionButton)
public:
    engine::Ref<ZR_UI_SelectionPanel> selectionPanel;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void ToggleSection();

private:
    engine::Ref<engine::Button> _button;
    engine::Ref<ZR_UI_BlocksSelectionViewer> _blocksSelectionViewer;
};

} // namespace avicle
