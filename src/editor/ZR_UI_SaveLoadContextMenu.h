#pragma once

#include "editor/I_ZR_UI_ContextMenu.h"
#include "editor/ZR_Text.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class InputField;
}

namespace avicle {

class I_ZR_ProgrammingEnv;
class ZR_DragDropManager;
class ZR_UI_ContextMenuManager;

// Menu 1: saves a programming environment's program under a name, loads a saved one into it or
// deletes a saved file, asking before it overwrites or deletes. The list's content node holds the
// template entry as its first child and carries the list's toggle group.
class ZR_UI_SaveLoadContextMenu : public engine::Component, public I_ZR_UI_ContextMenu {
    ENGINE_COMPONENT(ZR_UI_SaveLoadContextMenu)
public:
    static constexpr const char* kExtension = ".ZR";

    engine::Ref<engine::Node> itemToggleTemplate;
    engine::Ref<engine::InputField> fileInputField;
    engine::Ref<engine::Node> panelDefaultButtonsGO;
    engine::Ref<engine::Node> panelConfirmDeleteGO;
    engine::Ref<engine::Node> panelConfirmReplaceGO;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    ZR_Text* Title() override { return _title.get(); }
    void Open(engine::Component* target, const std::vector<std::string>& options) override;
    void Close() override;

    void RefreshScrollValues();
    std::string GetFileName() const;
    std::string GetFullPath() const;

    void ConfirmSave();
    void Save();
    void Load();
    void ConfirmDelete();
    void Delete();
    void Cancel();
    void CancelConfirm();

    const std::string& codesPath() const { return _codesPath; }
    I_ZR_ProgrammingEnv* targetProgrammingEnv() const { return _targetProgrammingEnv.get(); }

private:
    void resolve();
    void showDefault(bool shown);

    std::string _codesPath;
    engine::Ref<ZR_UI_ContextMenuManager> _contextMenuManager;
    engine::Ref<I_ZR_ProgrammingEnv> _targetProgrammingEnv;
    engine::Ref<ZR_DragDropManager> _dragDropManager;
    std::unique_ptr<ZR_Text> _title;
};

} // namespace avicle
