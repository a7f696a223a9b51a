#pragma once

namespace avicle {

// Makes the augmented-reality components known by class name. Safe to call more than once.
void registerArComponents();

} // namespace avicle
