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

protected:
    ZR_VariablesManager* variables();
};

} // namespace avicle
