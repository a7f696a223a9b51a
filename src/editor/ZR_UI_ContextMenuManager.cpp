/*
 * Opens and closes one menu at a time from a list built out of the node's direct children.
 * OpenContextMenu records the request, then hands target and options to the chosen menu and shows
 * the cancel panel; CloseContextMenu undoes this. isActive is the gate between the two: it must be
 * reset through CloseContextMenu, or later requests open nothing.
 */
#include "editor/ZR_UI_ContextMenuManager.h"

#include "EngineCore/ZR_SceneRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

Ref<ZR_UI_ContextMenuManager> ZR_UI_ContextMenuManager::_instance;

ZR_UI_ContextMenuManager* ZR_UI_ContextMenuManager::instance() {
    if (!_instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current())
            _instance = scene->find<ZR_UI_ContextMenuManager>();
    return _instance.get();
}

void ZR_UI_ContextMenuManager::reflect(Reflector& r) {
    r.ref("panelCancel", panelCancel);
    r.field("isActive", isActive);
    r.field("savedCodesPath", savedCodesPath);
    r.field("lastRequestedMenu", lastRequestedMenu);
    r.field("requestCount", requestCount);
    r.method("CloseContextMenu", &ZR_UI_ContextMenuManager::CloseContextMenu);
}

void ZR_UI_ContextMenuManager::Awake() {
    _instance = this;
    engine().module<ZR_SceneRegistry>().add(*this);
}

void ZR_UI_ContextMenuManager::Start() {
    _contextMenuArray.clear();
    // Children without a menu component are skipped, so an index counts menus and not children:
    // with menu, plain node, menu, the second menu is index 1.
    for (const auto& child : node().children())
        if (auto* menu = child->getComponent<I_ZR_UI_ContextMenu>()) _contextMenuArray.emplace_back(menu);
    // This has an effect only if isActive was already true, for example from its reflected field;
    // it then hides the cancel panel.
    CloseContextMenu();
}

void ZR_UI_ContextMenuManager::OpenContextMenu(int menuIndex, Component* target,
                                               const std::vector<std::string>& options) {
    // Every request is counted, even the ones an open menu turns away.
    lastRequestedMenu = menuIndex;
    _lastRequestTarget = target;
    ++requestCount;
    if (isActive) return;
    if (menuIndex < 0 || menuIndex >= static_cast<int>(_contextMenuArray.size()) || !_contextMenuArray[menuIndex])
        return;
    _currentContextMenu = _contextMenuArray[static_cast<std::size_t>(menuIndex)];
    _currentContextMenu->Open(target, options);
    isActive = true;
    if (panelCancel) panelCancel->setActive(true);
}

void ZR_UI_ContextMenuManager::CloseContextMenu() {
    if (!isActive) return;
    if (_currentContextMenu) _currentContextMenu->Close();
    _currentContextMenu = nullptr;
    isActive = false;
    if (panelCancel) panelCancel->setActive(false);
}

} // namespace avicle
