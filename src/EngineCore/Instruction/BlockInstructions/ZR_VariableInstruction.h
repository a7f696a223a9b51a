#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/ui/Dropdown.h"

#include <string>

namespace avicle {

// What the set-variable and add-to-variable blocks share: the drop-down of input 0 lists the
// variables (refilled whenever one is created or removed) and keeps the last chosen name.
class ZR_VariableInstruction : public ZR_InstructionBase {
public:
    std::string _lastValue;
    engine::Ref<engine::Dropdown> _dropdown;
    engine::Ref<ZR_VariablesManager> _variablesManager;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void OnDisable() override;
    void RefillDropdown();
    // A choice read back from a saved program: a variable of that name is made when the program
    // has none (a program loaded into a fresh scene brings its variables along), and the name
    // stays chosen whenever the list is filled.
    void RestoreChoice(const std::string& name);

protected:
    ZR_VariablesManager* variables();
};

} // namespace avicle
