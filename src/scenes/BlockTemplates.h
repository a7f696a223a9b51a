#pragma once

#include <string>

namespace engine {
class Node;
}

namespace avicle {

class ZR_Inspector;

// A block template for every instruction and operation, registered as "Blocks/<class>" (and
// "Blocks/Custom/<class>" for the custom ones).
void registerBlockTemplates();

// The pieces the inspector's workbench builds new kinds of blocks from (frames of every type,
// sections, headers, bodies, the outer area, a label, an input and a drop-down), made under
// `holder` (kept inactive) and set on the inspector.
void buildBlockWidgetTemplates(engine::Node& holder, ZR_Inspector& inspector);

// The resource path of an instruction class's template.
std::string blockTemplatePath(const std::string& instructionClass);

} // namespace avicle
