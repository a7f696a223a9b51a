#pragma once

#include "editor/ZR_Spot.h"

namespace avicle {

// Sits on the body of a section that holds nested blocks: a dropped block becomes its first child.
class ZR_SpotBlockBody : public ZR_Spot {
    ENGINE_COMPONENT(ZR_SpotBlockBody)
};

} // namespace avicle
