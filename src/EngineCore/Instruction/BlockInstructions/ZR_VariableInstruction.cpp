/*
 * Shared base for instructions that choose a variable from a drop-down. _lastValue remembers the
 * chosen name apart from the drop-down, so the choice can be handed back each time the options are
 * rebuilt. OnStart connects the events and OnDisable drops the one for added or removed variables.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_VariableInstruction.h"

#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_VariableDropdown.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_VariableInstruction::reflect(Reflector& r) {
    r.field("_lastValue", _lastValue);
    r.ref("_dropdown", _dropdown);
    r.ref("_variablesManager", _variablesManager);
}

ZR_VariablesManager* ZR_VariableInstruction::variables() {
    if (!_variablesManager) _variablesManager = ZR_VariablesManager::Instance();
    return _variablesManager.get();
}

void ZR_VariableInstruction::OnStart() {
    _variablesManager = ZR_VariablesManager::Instance();
    _dropdown = inputDropdown();
    if (_dropdown)
        _dropdown->onValueChanged.add(this, [this](int) { _lastValue = _dropdown->selectedText(); });
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                    &ZR_VariableInstruction::RefillDropdown);
    // The event only tells of later changes, so the variables that already exist are filled in
    // here.
    RefillDropdown();
}

void ZR_VariableInstruction::OnDisable() {
    ZR_InstructionBase::OnDisable();
    // Must name the same event, object and method as the registration in OnStart.
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnAnyVariableAddedOrRemoved, this,
                                                   &ZR_VariableInstruction::RefillDropdown);
}

void ZR_VariableInstruction::RestoreChoice(const std::string& name) {
    if (name.empty()) return;
    // Stored before the variable is made, since the refill this sets off passes _lastValue on.
    // Before OnStart there is no drop-down yet, and the name waits here for the refill there.
    _lastValue = name;
    ZR_VariablesManager* vars = variables();
    // Making it refills every listening drop-down, this one included once it has started.
    if (vars && !vars->ContainsVariable(name)) vars->CreateAndAddVarToPanel(name);
    RefillDropdown();
}

void ZR_VariableInstruction::RefillDropdown() {
    if (_dropdown && _variablesManager) fillVariableDropdown(*_dropdown, *_variablesManager, _lastValue);
}

} // namespace avicle
