#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_AddVariable.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_AddVariable::reflect(Reflector& r) {
    ZR_VariableInstruction::reflect(r);
    r.field("_vs0", _vs0);
}

void ZR_Ins_AddVariable::Function() {
    ZR_VariablesManager* vars = variables();
    _vs0 = inputText(0);
    // With no variable made yet the drop-down is empty: there is nothing to change.
    if (vars && !_vs0.empty()) {
        // A variable that does not exist yet reads as the number 0.
        const ZR_InputValues _varValues = vars->GetVariableValues(_vs0);
        const ZR_InputValues _v1 = inputValues(1);
        const std::string value = !_varValues.isText && !_v1.isText
                                      ? ZR_Number::Format(static_cast<double>(_varValues.floatValue) +
                                                          static_cast<double>(_v1.floatValue))
                                      : _varValues.stringValue + _v1.stringValue;
        vars->AddOrUpdateVariable(_vs0, value);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
