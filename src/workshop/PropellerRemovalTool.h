#pragma once

#include "platform/core/Component.h"

namespace engine {
class Slider;
}

namespace avicle {

// Turns the removal tool as the player moves the release slider.
class PropellerRemovalTool : public engine::Component {
    ENGINE_COMPONENT(PropellerRemovalTool)
public:
    engine::Ref<engine::Slider> slider;

    void reflect(engine::Reflector& r) override;
    void OnSliderValueChange(float value);
};

} // namespace avicle
