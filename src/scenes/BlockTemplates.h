#pragma once

#include <string>

namespace engine {
class Node;
}

namespace avicle {

// A block template for every instruction and operation, registered as "Blocks/<class>" (and
// "Blocks/Custom/<class>" for the custom ones).
void registerBlockTemplates();

// The resource path of an instruction class's template.
std::string blockTemplatePath(const std::string& instructionClass);

} // namespace avicle
