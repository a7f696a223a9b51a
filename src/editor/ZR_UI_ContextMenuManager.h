#pragma once

#include "editor/I_ZR_UI_ContextMenu.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace avicle {

// The editor's pop-up menus, its direct children: 0 the block menu, 1 the save/load menu. One is
// open at a time; while one is, the editor drags nothing and further requests open nothing. Every
// request is kept (`lastRequestedMenu`, `requestCount`), also one for a menu the scene lacks.
class ZR_UI_ContextMenuManager : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_ContextMenuManager)
public:
    engine::Ref<engine::Node> panelCancel;
    bool isActive = false;
    std::string savedCodesPath = "[dataPath]/Zorbel/Saves/";
    int lastRequestedMenu = -1;
    int requestCount = 0;

    static ZR_UI_ContextMenuManager* instance();

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    I_ZR_UI_ContextMenu* currentContextMenu() const { return _currentContextMenu.get(); }
    engine::Component* lastRequestTarget() const { return _lastRequestTarget.get(); }
    void OpenContextMenu(int menuIndex, engine::Component* target, const std::vector<std::string>& options);
    void CloseContextMenu();

private:
    std::vector<engine::Ref<I_ZR_UI_ContextMenu>> _contextMenuArray;
    engine::Ref<I_ZR_UI_ContextMenu> _currentContextMenu;
    engine::Ref<engine::Component> _lastRequestTarget;
    static engine::Ref<ZR_UI_ContextMenuManager> _instance;
};

} // namespace avicle
