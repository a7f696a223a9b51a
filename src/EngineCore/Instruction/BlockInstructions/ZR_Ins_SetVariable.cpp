#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SetVariable.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SetVariable::reflect(Reflector& r) {
    ZR_VariableInstruction::reflect(r);
}

void ZR_Ins_SetVariable::Function() {
    // With no variable made yet the drop-down is empty: there is nothing to set.
    ZR_VariablesManager* vars = variables();
    if (const std::string name = inputText(0); vars && !name.empty()) vars->AddOrUpdateVariable(name, inputText(1));
    ExecuteNextInstruction();
}

} // namespace avicle
