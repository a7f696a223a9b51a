#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SetVariable.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SetVariable::reflect(Reflector& r) {
    ZR_VariableInstruction::reflect(r);
}

void ZR_Ins_SetVariable::Function() {
    if (ZR_VariablesManager* vars = variables()) vars->AddOrUpdateVariable(inputText(0), inputText(1));
    ExecuteNextInstruction();
}

} // namespace avicle
