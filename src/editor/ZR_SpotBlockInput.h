#pragma once

#include "editor/ZR_Spot.h"

namespace engine {
class Outline;
}

namespace avicle {

// Sits on an input of a block header: an operation dropped here takes the input's place. Its
// outline lights up while an operation is dragged near.
class ZR_SpotBlockInput : public ZR_Spot {
    ENGINE_COMPONENT(ZR_SpotBlockInput)
public:
    engine::Ref<engine::Outline> outline;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void SetOutline(bool on);
};

} // namespace avicle
