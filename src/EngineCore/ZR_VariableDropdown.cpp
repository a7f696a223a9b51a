/*
 * Rebuilds a drop-down's options from the variables and restores the earlier choice by name, since
 * positions may have shifted.
 */
#include "EngineCore/ZR_VariableDropdown.h"

#include "EngineCore/ZR_BlockSectionHeader_Dropdown.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

void fillVariableDropdown(engine::Dropdown& dropdown, const ZR_VariablesManager& variables,
                          const std::string& lastValue) {
    dropdown.clearOptions();
    std::vector<std::string> names;
    int selected = 0;
    for (const auto& [name, value] : variables.variablesList) {
        // The size before the push is this name's index: with x and y listed and y wanted, it is
        // 1.
        if (name == lastValue) selected = static_cast<int>(names.size());
        names.push_back(name);
    }
    dropdown.addOptions(names);
    dropdown.setValueWithoutNotify(selected);
    dropdown.refreshShownValue();
    refreshDropdownInput(dropdown);
}

} // namespace avicle
