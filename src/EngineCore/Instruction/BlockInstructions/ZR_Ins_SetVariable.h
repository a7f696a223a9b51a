#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_VariablesManager.h"

namespace avicle {

// Gives a variable the value of its second input.
class ZR_Ins_SetVariable : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_SetVariable)
public:
    std::string _lastValue;
    engine::Ref<ZR_VariablesManager> _variablesManager;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void Function() override;
};

} // namespace avicle
