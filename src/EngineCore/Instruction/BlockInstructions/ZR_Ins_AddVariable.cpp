#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_AddVariable.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_VariableDropdown.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Ins_AddVariable::reflect(Reflector& r) {
    r.field("_vs0", _vs0);
    r.field("_lastValue", _lastValue);
    r.ref("_dropdown", _dropdown);
    r.ref("_variablesManager", _variablesManager);
}

void ZR_Ins_AddVariable::OnStart() {
    _variablesManager = ZR_VariablesManager::Instance();
    const auto* inputs = Section0Inputs();
    if (inputs && !inputs->empty() && (*inputs)[0] && (*inputs)[0]->Transform())
        _dropdown = (*inputs)[0]->Transform()->getComponent<Dropdown>();
    if (_dropdown) _dropdown->onValueChanged.add(this, [this](int) { _lastValue = _dropdown->selectedText(); });
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                    &ZR_Ins_AddVariable::RefillDropdown);
    RefillDropdown();
}

void ZR_Ins_AddVariable::OnDisable() {
    ZR_InstructionBase::OnDisable();
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                   &ZR_Ins_AddVariable::RefillDropdown);
}

void ZR_Ins_AddVariable::RefillDropdown() {
    if (_dropdown && _variablesManager) fillVariableDropdown(*_dropdown, *_variablesManager, _lastValue);
}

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
