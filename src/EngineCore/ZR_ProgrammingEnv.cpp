/*
 * Keeps the list of blocks lying directly in a programming area and shows, hides or empties that
 * area. Awake links the target object back to this environment, builds the list and finds the
 * canvas group and its raycaster, which Start then hands to the drag-and-drop manager. The list is
 * a snapshot: it changes only when UpdateBlocksList runs.
 */
#include "EngineCore/ZR_ProgrammingEnv.h"

#include "EngineCore/I_ZR_Block.h"
#include "EngineCore/ZR_TargetObject.h"
#include "editor/I_ZR_Raycaster.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/CanvasGroup.h"

namespace avicle {

using namespace engine;

void ZR_ProgrammingEnv::reflect(Reflector& r) {
    r.ref("targetObject", targetObject);
    r.field("_visible", _visible);
    r.method("OpenContextMenu", &ZR_ProgrammingEnv::OpenContextMenu);
}

void ZR_ProgrammingEnv::OpenContextMenu() {
    if (ZR_UI_ContextMenuManager* menus = ZR_UI_ContextMenuManager::instance()) menus->OpenContextMenu(1, this, {});
}

void ZR_ProgrammingEnv::Awake() {
    if (targetObject) targetObject->SetProgrammingEnv(this);
    UpdateBlocksList();
    _canvasGroup = node().getComponentInParent<CanvasGroup>(true);
    // The raycaster is taken from the canvas group's node, not from this one; without a group it
    // stays unset.
    if (_canvasGroup) _raycaster = _canvasGroup->node().getComponent<BaseRaycaster>();
}

void ZR_ProgrammingEnv::Start() {
    // The editor hit-tests this area with its own raycaster, whatever the scene lists.
    if (auto* manager = ZR_DragDropManager::Instance())
        if (I_ZR_Raycaster* raycaster = manager->Raycaster()) raycaster->AddRaycaster(_raycaster.get());
}

I_ZR_TargetObject* ZR_ProgrammingEnv::TargetObject() {
    return targetObject.get();
}

void ZR_ProgrammingEnv::SetVisible(bool visible) {
    _visible = visible;
    // The flag is already stored, so Visible() reports the new state even when there is no live
    // scene or canvas group to apply it to.
    if (!node().scene() || !node().scene()->isLive() || !_canvasGroup) return;
    _canvasGroup->alpha = visible ? 1.0f : 0.0f;
    _canvasGroup->blocksRaycasts = visible;
}

void ZR_ProgrammingEnv::UpdateBlocksList() {
    _blocksList.clear();
    for (const auto& child : node().children()) {
        // Nodes awaiting destruction are still among the children and must not be listed; inactive
        // ones are left out too.
        if (child->isDestroyed() || child->isDestroyPending() || !child->activeSelf()) continue;
        if (auto* block = child->getComponent<I_ZR_Block>()) _blocksList.emplace_back(block);
    }
}

void ZR_ProgrammingEnv::ClearBlocks() {
    // Every block there now, also those dropped or loaded since the list was last rebuilt.
    UpdateBlocksList();
    for (const auto& b : _blocksList)
        if (b && b->Transform()) engine().destroy(b->Transform());
    // Rebuilt a second time so that the list lets go of the blocks just destroyed, including those
    // whose destruction is still pending.
    UpdateBlocksList();
}

} // namespace avicle
