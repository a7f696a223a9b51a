#pragma once

namespace avicle {

// "workshop": the repair bench, in landscape. A drone sits on the bench with its four propellers
// (tagged "fan"), their caps, the tap sensors over them and its battery; the removal tool, the
// parts tray and the confetti wait off to the sides; the instruction text runs along the top,
// the release slider and the removal button appear when needed, and the bottom bar holds the
// two jobs. A back button returns to "Main".
void registerWorkshopScene();

} // namespace avicle
