#pragma once

#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_VariablesManager.h"

namespace avicle {

// The text of the variable named by its label ("" when there is none).
class ZR_Op_Variable : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Variable)
public:
    engine::Ref<ZR_VariablesManager> _variablesManager;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    std::string Operation() override;
};

} // namespace avicle
