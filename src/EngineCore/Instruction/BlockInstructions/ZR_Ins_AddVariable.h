#pragma once

#include "EngineCore/Instruction/BlockInstructions/ZR_VariableInstruction.h"
#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Adds its second input to a variable: numbers are summed, anything else is appended.
class ZR_Ins_AddVariable : public ZR_VariableInstruction {
    ENGINE_COMPONENT(ZR_Ins_AddVariable)
public:
    std::string _vs0;

    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
