#pragma once

namespace avicle {

// Makes the minimap and the mission components known by class name. Safe to call more than once.
void registerMissionComponents();

} // namespace avicle
