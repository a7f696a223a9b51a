#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SetVariable.h"

#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SetVariable::reflect(Reflector& r) {
    r.field("_lastValue", _lastValue);
    r.ref("_variablesManager", _variablesManager);
}

void ZR_Ins_SetVariable::OnStart() { _variablesManager = ZR_VariablesManager::Instance(); }

void ZR_Ins_SetVariable::Function() {
    if (!_variablesManager) _variablesManager = ZR_VariablesManager::Instance();
    if (_variablesManager) _variablesManager->AddOrUpdateVariable(inputText(0), inputText(1));
    ExecuteNextInstruction();
}

} // namespace avicle
