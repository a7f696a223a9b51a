#pragma once

#include "EngineCore/Instruction/BlockInstructions/ZR_VariableInstruction.h"
#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Gives a variable the value of its second input.
class ZR_Ins_SetVariable : public ZR_VariableInstruction {
    ENGINE_COMPONENT(ZR_Ins_SetVariable)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
