/*
 * Stores the program's variables as an ordered list of name and text pairs; numbers are parsed
 * from the text on each request. Changes go through AddOrUpdateVariable and RemoveVariable, which
 * alter the list first and then trigger an event on the hub, so listeners read the new state.
 * Awake makes the manager the shared instance and announces it to the scene registry.
 */
#include "EngineCore/ZR_VariablesManager.h"

#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_Number.h"
#include "EngineCore/ZR_SceneRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldAccess.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace avicle {

using namespace engine;

Ref<ZR_VariablesManager> ZR_VariablesManager::instance;

ZR_VariablesManager* ZR_VariablesManager::Instance() {
    // Looked up again whenever the reference is empty, so a manager that appears later is still
    // found.
    if (!instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current())
            instance = scene->find<ZR_VariablesManager>();
    return instance.get();
}

namespace {
// The variables as a reflected list of name/value pairs.
struct Variable {
    std::string name, value;
    void reflect(Reflector& r) {
        r.field("name", name);
        r.field("value", value);
    }
};
} // namespace

void ZR_VariablesManager::reflect(Reflector& r) {
    r.ref("newVariablePanel", newVariablePanel);
    // The reflector works on a copy, and the list is rebuilt from it afterwards, so the same code
    // serves whether the reflector reads the values or replaces them.
    std::vector<Variable> vars;
    for (const auto& [n, v] : variablesList)
        vars.push_back({n, v});
    r.field("variablesList", vars);
    variablesList.clear();
    for (const Variable& v : vars)
        variablesList.emplace_back(v.name, v.value);
}

void ZR_VariablesManager::Awake() {
    instance = this;
    engine().module<ZR_SceneRegistry>().add(*this);
    // Values reflected in before this point are dropped: a manager awakes with no variables.
    variablesList.clear();
}

void ZR_VariablesManager::OnDestroy() {
    // If another manager has awoken since, the instance is that one and must stay.
    if (instance.get() == this) instance = nullptr;
}

// The pointer aims into the list itself, so use it before the list changes. Names must match
// exactly.
const std::string* ZR_VariablesManager::find(const std::string& name) const {
    for (const auto& [n, v] : variablesList)
        if (n == name) return &v;
    return nullptr;
}

bool ZR_VariablesManager::ContainsVariable(const std::string& name) const {
    return find(name) != nullptr;
}

void ZR_VariablesManager::AddOrUpdateVariable(const std::string& name, const std::string& value) {
    for (auto& [n, v] : variablesList) {
        if (n == name) {
            // Updating in place keeps the variable's position, and with it the order of the
            // drop-down options.
            v = value;
            ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnAnyVariableValueChanged);
            return;
        }
    }
    variablesList.emplace_back(name, value);
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnAnyVariableAddedOrRemoved);
}

void ZR_VariablesManager::RemoveVariable(const std::string& name) {
    std::erase_if(variablesList, [&](const auto& p) { return p.first == name; });
    // Triggered even when no variable had that name.
    ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnAnyVariableAddedOrRemoved);
}

std::string ZR_VariablesManager::GetVariableStringValue(const std::string& name) const {
    const std::string* v = find(name);
    return v ? *v : std::string();
}

float ZR_VariablesManager::GetVariableFloatValue(const std::string& name) const {
    float f = 0.0f;
    // A missing variable and one whose text is not a number both give 0.
    if (const std::string* v = find(name)) ZR_Number::TryParse(*v, f);
    return f;
}

ZR_InputValues ZR_VariablesManager::GetVariableValues(const std::string& name) const {
    const std::string* v = find(name);
    if (!v) return {"", 0.0f, false};
    float f = 0.0f;
    const bool number = ZR_Number::TryParse(*v, f);
    // The flag marks text: "2.5" gives 2.5 and false, "abc" gives 0 and true. An existing but
    // empty value is flagged as text, while a missing variable is not.
    return {*v, number ? f : 0.0f, !number};
}

void ZR_VariablesManager::CreateAndAddVarToPanel(const std::string& name) {
    // The panel's method is called by name, so renaming it there must be matched here.
    if (newVariablePanel) invokeMethod(*newVariablePanel, "CreateVariable", name);
}

} // namespace avicle
