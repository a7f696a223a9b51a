#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_AddVariable.h"

#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_AddVariable::reflect(Reflector& r) {
    r.field("_vs0", _vs0);
    r.field("_lastValue", _lastValue);
    r.ref("_variablesManager", _variablesManager);
}

void ZR_Ins_AddVariable::OnStart() { _variablesManager = ZR_VariablesManager::Instance(); }

void ZR_Ins_AddVariable::Function() {
    if (!_variablesManager) _variablesManager = ZR_VariablesManager::Instance();
    if (_variablesManager) {
        _vs0 = inputText(0);
        // A variable that does not exist yet reads as the number 0.
        const ZR_InputValues _varValues = _variablesManager->GetVariableValues(_vs0);
        const ZR_InputValues _v1 = inputValues(1);
        const std::string value =
            !_varValues.isText && !_v1.isText
                ? ZR_Number::Format(static_cast<double>(_varValues.floatValue) + static_cast<double>(_v1.floatValue))
                : _varValues.stringValue + _v1.stringValue;
        _variablesManager->AddOrUpdateVariable(_vs0, value);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
