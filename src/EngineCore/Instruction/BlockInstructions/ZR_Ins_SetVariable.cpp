#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SetVariable.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_VariableDropdown.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SetVariable::reflect(Reflector& r) {
    r.field("_lastValue", _lastValue);
    r.ref("_dropdown", _dropdown);
    r.ref("_variablesManager", _variablesManager);
}

void ZR_Ins_SetVariable::OnStart() {
    _variablesManager = ZR_VariablesManager::Instance();
    const auto* inputs = Section0Inputs();
    if (inputs && !inputs->empty() && (*inputs)[0] && (*inputs)[0]->Transform())
        _dropdown = (*inputs)[0]->Transform()->getComponent<Dropdown>();
    if (_dropdown) _dropdown->onValueChanged.add(this, [this](int) { _lastValue = _dropdown->selectedText(); });
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                    &ZR_Ins_SetVariable::RefillDropdown);
    RefillDropdown();
}

void ZR_Ins_SetVariable::OnDisable() {
    ZR_InstructionBase::OnDisable();
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                   &ZR_Ins_SetVariable::RefillDropdown);
}

void ZR_Ins_SetVariable::RefillDropdown() {
    if (_dropdown && _variablesManager) fillVariableDropdown(*_dropdown, *_variablesManager, _lastValue);
}

void ZR_Ins_SetVariable::Function() {
    if (!_variablesManager) _variablesManager = ZR_VariablesManager::Instance();
    if (_variablesManager) _variablesManager->AddOrUpdateVariable(inputText(0), inputText(1));
    ExecuteNextInstruction();
}

} // namespace avicle
