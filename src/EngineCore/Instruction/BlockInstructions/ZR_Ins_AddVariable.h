#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_VariablesManager.h"

namespace avicle {

// Adds its second input to a variable: numbers are summed, anything else is appended.
class ZR_Ins_AddVariable : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_AddVariable)
public:
    std::string _vs0;
    std::string _lastValue;
    engine::Ref<ZR_VariablesManager> _variablesManager;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void Function() override;
};

} // namespace avicle
