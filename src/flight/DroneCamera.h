#pragma once

#include "flight/CameraScript.h"

namespace avicle {

// The chase camera as the race scenes carry it: search before the first frame, placement and
// scrolling every physics step, choosing (and gathering the wheel and pointer) every frame.
class DroneCamera : public CameraScript {
    ENGINE_COMPONENT(DroneCamera)
public:
    void FixedUpdate() override;
    void Update() override;
};

} // namespace avicle
