#pragma once

namespace avicle {

// Makes the menu's components known by class name, and the menu's music clip by its path.
// Safe to call more than once.
void registerAppComponents();

} // namespace avicle
