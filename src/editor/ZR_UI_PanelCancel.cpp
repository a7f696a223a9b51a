/*
 * Passes a pointer press on to CloseContextMenu, which does nothing while no menu is open.
 */
#include "editor/ZR_UI_PanelCancel.h"

#include "editor/ZR_UI_ContextMenuManager.h"

namespace avicle {

void ZR_UI_PanelCancel::OnPointerDown(engine::PointerEventData&) {
    if (ZR_UI_ContextMenuManager* menus = ZR_UI_ContextMenuManager::instance()) menus->CloseContextMenu();
}

} // namespace avicle
