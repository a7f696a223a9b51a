#pragma once

#include "platform/core/Component.h"

namespace avicle {

// The ownership marker of a networked drone: `viewIsMine` tells whether the drone belongs to
// the local player. The flight model and the waypoint detectors read it.
class CheckMultiplayer : public engine::Component {
    ENGINE_COMPONENT(CheckMultiplayer)
public:
    bool viewIsMine = false;

    void reflect(engine::Reflector& r) override;
};

} // namespace avicle
