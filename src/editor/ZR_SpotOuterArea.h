#pragma once

#include "editor/ZR_Spot.h"

namespace avicle {

// Sits on the strip below a block: a dropped block follows this one.
class ZR_SpotOuterArea : public ZR_Spot {
    ENGINE_COMPONENT(ZR_SpotOuterArea)
};

} // namespace avicle
