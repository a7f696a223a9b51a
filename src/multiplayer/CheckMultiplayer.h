#pragma once

#include "platform/core/Component.h"

namespace avicle {

// The ownership marker of a networked drone: `viewIsMine` tells whether the drone belongs to
// the local player, read from the drone's networked view when it is created. The flight model
// and the waypoint detectors read it.
class CheckMultiplayer : public engine::Component {
    ENGINE_COMPONENT(CheckMultiplayer)
public:
    bool viewIsMine = false;

    void reflect(engine::Reflector& r) override;
    // Before the flight model, which takes the flag when it is created.
    int executionOrder() const override { return -20; }
    void Awake() override;
};

} // namespace avicle
