#pragma once

#include <string>

namespace engine {
class Dropdown;
}

namespace avicle {

class ZR_VariablesManager;

// Fills a variable drop-down: one option per variable in the manager's order, the option named
// `lastValue` selected (the first one when none is).
void fillVariableDropdown(engine::Dropdown& dropdown, const ZR_VariablesManager& variables,
                          const std::string& lastValue);

} // namespace avicle
