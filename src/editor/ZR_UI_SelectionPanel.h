#pragma once

#include "platform/core/Component.h"

namespace engine {
class LayoutGroup;
}

namespace avicle {

// One category of the palette: its items in a layout group, the panel wrapping them exactly.
class ZR_UI_SelectionPanel : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_SelectionPanel)
public:
    void Awake() override;
    void Start() override;

    void UpdateLayout();

private:
    engine::Routine Resize();

    engine::Ref<engine::LayoutGroup> _layoutGroup;
    engine::Ref<engine::Node> _rectTransform;
};

} // namespace avicle
