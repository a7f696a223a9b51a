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

} // namespace avicle
