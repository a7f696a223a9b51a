#pragma once

#include <string>
#include <vector>

namespace avicle {

// Adds every block engine component and instruction class to the component registry; safe to
// call more than once.
void registerBlockComponents();

// The class names of every instruction and operation, for templates and the palette.
const std::vector<std::string>& instructionClassNames();

} // namespace avicle
