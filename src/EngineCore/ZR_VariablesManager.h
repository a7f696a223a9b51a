#pragma once

#include "EngineCore/ZR_InputValues.h"
#include "platform/core/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace avicle {

// The program's variables: global to the scene, holding text, listed in the order they were
// first added. Names are compared exactly.
class ZR_VariablesManager : public engine::Component {
    ENGINE_COMPONENT(ZR_VariablesManager)
public:
    // The panel that lists the variables (it creates them through its CreateVariable).
    engine::Ref<engine::Component> newVariablePanel;
    std::vector<std::pair<std::string, std::string>> variablesList;

    static ZR_VariablesManager* Instance();

    void reflect(engine::Reflector& r) override;
    int executionOrder() const override { return -100; }
    void Awake() override;
    void OnDestroy() override;

    bool ContainsVariable(const std::string& name) const;
    void AddOrUpdateVariable(const std::string& name, const std::string& value);
    void RemoveVariable(const std::string& name);
    std::string GetVariableStringValue(const std::string& name) const;
    float GetVariableFloatValue(const std::string& name) const;
    ZR_InputValues GetVariableValues(const std::string& name) const;
    void CreateAndAddVarToPanel(const std::string& name);

private:
    const std::string* find(const std::string& name) const;
    static engine::Ref<ZR_VariablesManager> instance;
};

} // namespace avicle
