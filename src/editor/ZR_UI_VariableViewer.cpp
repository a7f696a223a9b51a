/*
 * Keeps a text field and a named variable in step, in both directions. The name is read from a
 * label below this node. Change events refresh the field from the variables manager, and the end
 * of an edit writes the field's text back.
 */
#include "editor/ZR_UI_VariableViewer.h"

#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "editor/ZR_Text.h"
#include "platform/core/Reflection.h"
#include "platform/ui/InputField.h"

namespace avicle {

using namespace engine;

void ZR_UI_VariableViewer::reflect(Reflector& r) {
    r.field("_variable", _variable);
    r.method("RefreshViewer", &ZR_UI_VariableViewer::RefreshViewer);
    r.method("UpdateViewerValue", &ZR_UI_VariableViewer::UpdateViewerValue);
    r.method("UpdateVariableValue", &ZR_UI_VariableViewer::UpdateVariableValue);
}

void ZR_UI_VariableViewer::Awake() {
    // The field is looked for on the second child; with fewer children it stays null and both
    // copying methods do nothing.
    if (node().childCount() > 1) _inputField = node().child(1)->getComponent<InputField>();
    _variable = GetVariableName();
}

void ZR_UI_VariableViewer::OnEnable() {
    ZR_MainEventsManager::Instance().StartListening(ZREventTypes::OnAnyVariableValueChanged, this,
                                                    &ZR_UI_VariableViewer::UpdateViewerValue);
    if (_inputField) _inputField->onEndEdit.add(this, [this](std::string) { UpdateVariableValue(); });
}

void ZR_UI_VariableViewer::Start() {
    // The value is shown first and then written back; the other order would overwrite the stored
    // value with whatever text the field held in the scene.
    UpdateViewerValue();
    UpdateVariableValue();
}

void ZR_UI_VariableViewer::OnDisable() {
    // OnEnable adds its listener afresh each time, so one left here would store the text twice per
    // edit after re-enabling.
    if (_inputField) _inputField->onEndEdit.removeAll();
    ZR_MainEventsManager::Instance().StopListening(ZREventTypes::OnAnyVariableValueChanged, this,
                                                   &ZR_UI_VariableViewer::UpdateViewerValue);
}

std::string ZR_UI_VariableViewer::GetVariableName() {
    Node* label = &node();
    // Follows first children down at most four levels and stops early at a node without children,
    // so the label is the deepest node reached.
    for (int i = 0; i < 4 && label && label->childCount() > 0; ++i)
        label = label->child(0);
    auto text = ZR_Text::GetZRText(label);
    return text ? text->text() : std::string();
}

void ZR_UI_VariableViewer::RefreshViewer() {
    _variable = GetVariableName();
    UpdateViewerValue();
    UpdateVariableValue();
}

void ZR_UI_VariableViewer::UpdateViewerValue() {
    ZR_VariablesManager* variables = ZR_VariablesManager::Instance();
    if (_inputField && variables) _inputField->setText(variables->GetVariableStringValue(_variable));
}

void ZR_UI_VariableViewer::UpdateVariableValue() {
    ZR_VariablesManager* variables = ZR_VariablesManager::Instance();
    if (_inputField && variables) variables->AddOrUpdateVariable(_variable, _inputField->text);
}

} // namespace avicle
