/*
 * Creates a variable from a typed name and adds a row for it beside the panel. A click on the
 * create button goes through OnButtonCreateVariable, which ignores an empty name, to
 * CreateVariable. Awake must find the controls before Start connects the button.
 */
#include "editor/ZR_UI_NewVariablePanel.h"

#include "EngineCore/ZR_BlockSectionHeader_VariableLabel.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/ZR_Text.h"
#include "editor/ZR_UI_VariableViewer.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace avicle {

using namespace engine;

void ZR_UI_NewVariablePanel::reflect(Reflector& r) {
    r.ref("variablePanelTemplate", variablePanelTemplate);
    r.method("OnButtonCreateVariable", &ZR_UI_NewVariablePanel::OnButtonCreateVariable);
    r.method("CreateVariable", &ZR_UI_NewVariablePanel::CreateVariable);
}

void ZR_UI_NewVariablePanel::Awake() {
    // The child count is checked before each access, so a panel with fewer children leaves the
    // reference empty and the later steps skip it.
    if (node().childCount() > 2) _buttonCreate = node().child(2)->getComponent<Button>();
    if (node().childCount() > 1) _inputVarName = node().child(1)->getComponent<InputField>();
}

void ZR_UI_NewVariablePanel::Start() {
    if (_buttonCreate) _buttonCreate->onClick.add(this, [this] { OnButtonCreateVariable(); });
}

void ZR_UI_NewVariablePanel::OnButtonCreateVariable() {
    if (!_inputVarName || _inputVarName->text.empty()) return;
    CreateVariable(_inputVarName->text);
}

void ZR_UI_NewVariablePanel::CreateVariable(std::string name) {
    // Without a template or a parent to hold the row, nothing happens at all: the variable is not
    // stored either.
    if (!variablePanelTemplate || !node().parent()) return;
    Node& row = engine().instantiate(*variablePanelTemplate, node().parent());
    row.setLocalPosition(glm::vec3(0.0f));
    row.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The newest variable is listed first, right below the panel.
    row.setSiblingIndex(node().siblingIndex() + 1);
    // The row's name label: four times the first child down from the row.
    Node* label = &row;
    // The walk stops early at a node without children, so a shallower row gets its name on the
    // deepest first child reached.
    for (int i = 0; i < 4 && label && label->childCount() > 0; ++i)
        label = label->child(0);
    if (label) showVariableName(*label, name);
    if (ZR_VariablesManager* variables = ZR_VariablesManager::Instance()) variables->AddOrUpdateVariable(name, "0");
    // The template waits inactive out of sight; its rows are shown.
    row.setActive(true);
    // Refreshed last, once the name is on the label and the variable is stored with "0".
    if (auto* viewer = row.getComponent<ZR_UI_VariableViewer>()) viewer->RefreshViewer();
}

} // namespace avicle
