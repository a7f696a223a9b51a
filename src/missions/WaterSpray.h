#pragma once

#include "platform/core/Component.h"

namespace avicle {

// The spray button of the fire drone: it switches the water emitter (its object named "water")
// on and off; the space bar does the same.
class WaterSpray : public engine::Component {
    ENGINE_COMPONENT(WaterSpray)
public:
    engine::Ref<engine::Node> water;
    bool spraying = false;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
    void ToggleSpray();
    void Spray(bool on);
};

} // namespace avicle
