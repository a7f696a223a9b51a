#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Button;
class InputField;
} // namespace engine

namespace avicle {

// The new-variable panel: a name field (child 1) and a create button (child 2). Each variable it
// creates gets a row, copied from `variablePanelTemplate`, just below the panel.
class ZR_UI_NewVariablePanel : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_NewVariablePanel)
public:
    engine::Ref<engine::Node> variablePanelTemplate;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void OnButtonCreateVariable();
    void CreateVariable(std::string name);

private:
    engine::Ref<engine::Button> _buttonCreate;
    engine::Ref<engine::InputField> _inputVarName;
};

} // namespace avicle
