#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// Adds its second input to a variable: numbers are summed, anything else is appended.
class ZR_Ins_AddVariable : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_AddVariable)
public:
    std::string _vs0;
    std::string _lastValue;
    engine::Ref<engine::Dropdown> _dropdown;
    engine::Ref<ZR_VariablesManager> _variablesManager;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void OnDisable() override;
    void Function() override;
    // One option per variable, the last chosen one selected again.
    void RefillDropdown();
};

} // namespace avicle
