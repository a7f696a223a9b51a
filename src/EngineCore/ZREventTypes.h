#pragma once

#include <cstdint>

namespace avicle {

// The block engine's notifications, published through the event hub.
enum class ZREventTypes : std::int32_t {
    OnPlay = 0,
    OnStop = 1,
    OnDrag = 2,
    OnPointerUpEnd = 3,
    OnAnyVariableValueChanged = 4,
    OnAnyVariableAddedOrRemoved = 5,
    OnBlocksStackArrayUpdate = 6,
};

} // namespace avicle
