#pragma once

#include "flight/ElisaScript.h"

namespace avicle {

// The propeller spinner as the game's drones carry it.
class DronePropelers : public ElisaScript {
    ENGINE_COMPONENT(DronePropelers)
};

} // namespace avicle
