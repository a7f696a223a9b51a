#pragma once

namespace avicle {

// Makes the workshop's components known by class name. Safe to call more than once.
void registerWorkshopComponents();

} // namespace avicle
