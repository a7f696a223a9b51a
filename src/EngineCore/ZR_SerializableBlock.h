#pragma once

#include "EngineCore/ZR_SerializableSection.h"

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace avicle {

// A block as a program file keeps it: the template it was made from, where it lies, what its
// sections hold and, for a variable block, the variable's name.
struct ZR_SerializableBlock {
    std::string blockName;
    glm::vec3 position{0.0f};
    std::vector<ZR_SerializableSection> sections;
    bool isVariable = false;
    // The variable's name; absent for other blocks.
    std::optional<std::string> varName;
};

// Whether two records hold exactly the same, down to the bits of every coordinate and through
// the operations in their inputs: two readers of one text must agree this far.
bool Identical(const ZR_SerializableBlock& a, const ZR_SerializableBlock& b);
bool Identical(const ZR_SerializableSection& a, const ZR_SerializableSection& b);
bool Identical(const ZR_SerializableInput& a, const ZR_SerializableInput& b);

} // namespace avicle
