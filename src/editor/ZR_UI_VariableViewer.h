#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class InputField;
}

namespace avicle {

// One variable's row: shows the variable's value in its field (child 1) as it changes, and
// stores what the player types there when the edit ends.
class ZR_UI_VariableViewer : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_VariableViewer)
public:
    std::string _variable;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    std::string GetVariableName();
    void RefreshViewer();
    void UpdateViewerValue();
    void UpdateVariableValue();

private:
    engine::Ref<engine::InputField> _inputField;
};

} // namespace avicle
