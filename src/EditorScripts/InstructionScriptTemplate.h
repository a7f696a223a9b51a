#pragma once

#include <string_view>

namespace avicle {

// The block workbench's template for the source of a new instruction class, built into the game
// from InstructionScriptTemplate.txt beside this file ("[instructionName]" marks the class name).
std::string_view InstructionScriptTemplate();

} // namespace avicle
