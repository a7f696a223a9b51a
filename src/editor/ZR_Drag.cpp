/*
 * Supplies the steps from which a concrete drag is built. A press collects the blocks carried,
 * LiftToContainer takes the node out of its parent, and a release without a target goes through
 * LooseDrop, with Settle run last on whatever was placed. Steps that need the manager look it up
 * again while their reference is empty.
 */
#include "editor/ZR_Drag.h"

#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "editor/I_ZR_Raycaster.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_UI_ContextMenuManager.h"
#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

void ZR_Drag::Awake() {
    _transform = &node();
    _block = getComponentRef<I_ZR_Block>();
}

void ZR_Drag::Start() {
    _dragDropManager = ZR_DragDropManager::Instance();
}

void ZR_Drag::OnPointerDown() {
    _dragDropManager = ZR_DragDropManager::Instance();
    // Cleared first, or a second press would add the same blocks again.
    _childBlocks.clear();
    for (I_ZR_Block* b : Transform()->getComponentsInChildren<I_ZR_Block>(true))
        _childBlocks.emplace_back(b);
}

void ZR_Drag::OnRightPointerDownOrHold() {
    // The block is held by its interface, so it is cast across to the component the menu takes;
    // with no block the target is null.
    if (ZR_UI_ContextMenuManager* menus = ZR_UI_ContextMenuManager::instance())
        menus->OpenContextMenu(0, dynamic_cast<Component*>(_block.get()), {});
}

glm::vec2 ZR_Drag::RayPoint() {
    const glm::vec3 p = Transform()->position();
    return {p.x, p.y};
}

void ZR_Drag::LiftToContainer() {
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    Node* container = _dragDropManager ? _dragDropManager->DraggedObjectsTransform() : nullptr;
    // Each detection during a drag calls this, and only the first has to move the node.
    if (container && Transform()->parent() != container) Transform()->setParent(container, true);
}

I_ZR_ProgrammingEnv* ZR_Drag::LooseDrop() {
    if (!_dragDropManager) _dragDropManager = ZR_DragDropManager::Instance();
    I_ZR_Raycaster* raycaster = _dragDropManager ? _dragDropManager->Raycaster() : nullptr;
    const glm::vec2 ray = RayPoint();
    // With no manager, raycaster or spot, env stays null and the drop counts as outside.
    I_ZR_Spot* spot = raycaster ? raycaster->GetSpotAtPosition({ray.x, ray.y, 0.0f}) : nullptr;
    Node* at = spot ? spot->Transform() : nullptr;
    I_ZR_ProgrammingEnv* env = at ? at->getComponentInParent<I_ZR_ProgrammingEnv>(true) : nullptr;
    // The viewport's first child is the content area of its environment.
    if (!env && at && at->childCount() > 0) env = at->child(0)->getComponentInParent<I_ZR_ProgrammingEnv>(true);
    if (!env || !env->Transform()) {
        // Dropped outside every environment: the block goes, with everything in it.
        engine().destroy(Transform());
        return nullptr;
    }
    Transform()->setParent(env->Transform(), true);
    return env;
}

void ZR_Drag::Settle() {
    Node& n = *Transform();
    glm::vec3 p = n.localPosition();
    p.z = 0.0f;
    n.setLocalPosition(p);
    // glm::quat takes w first, so these values are the identity rotation.
    n.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

} // namespace avicle
