/*
 * Looks up the variable named by input 0 at each call, so the result follows changes to its value.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Variable.h"

#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Variable::reflect(Reflector& r) {
    r.ref("_variablesManager", _variablesManager);
}

void ZR_Op_Variable::OnStart() {
    _variablesManager = ZR_VariablesManager::Instance();
}

std::string ZR_Op_Variable::Operation() {
    // Tries again when OnStart found no manager; while there is none, the result is an empty text.
    if (!_variablesManager) _variablesManager = ZR_VariablesManager::Instance();
    return _variablesManager ? _variablesManager->GetVariableStringValue(inputText(0)) : std::string();
}

} // namespace avicle
