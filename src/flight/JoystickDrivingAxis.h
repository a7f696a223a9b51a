#pragma once

namespace avicle {

// Which motion an analogue stick axis drives.
enum class JoystickDrivingAxis { none = 0, forward = 1, sideward = 2, upward = 3, rotation = 4 };

} // namespace avicle
