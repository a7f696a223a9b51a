/*
 * Enters a spot in the drag-and-drop manager's list on enable and takes it out on disable; Awake
 * must have found the manager first, or both do nothing. Block and owner are searched for on first
 * request and then kept.
 */
#include "editor/ZR_Spot.h"

#include "EngineCore/ZR_SceneRegistry.h"
#include "editor/I_ZR_Drag.h"
#include "editor/ZR_DragDropManager.h"
#include "platform/core/Engine.h"

namespace avicle {

using namespace engine;

void ZR_Spot::Awake() {
    _transform = &node();
    _dragDropManager = engine().module<ZR_SceneRegistry>().find<ZR_DragDropManager>();
}

void ZR_Spot::OnEnable() {
    if (_dragDropManager) _dragDropManager->AddToSpotsList(Ref<I_ZR_Spot>(this, this));
}

void ZR_Spot::OnDisable() {
    if (_dragDropManager) _dragDropManager->RemoveFromSpotsList(this);
}

glm::vec2 ZR_Spot::DropPosition() {
    const glm::vec3 p = Transform()->position();
    return {p.x, p.y};
}

void ZR_Spot::findOwners() {
    _ownersFound = true;
    _block = node().getComponentInParent<I_ZR_Block>(true);
    _owner = node().getComponentInParent<I_ZR_Drag>(true);
}

I_ZR_Block* ZR_Spot::Block() {
    if (!_ownersFound) findOwners();
    return _block.get();
}

I_ZR_Drag* ZR_Spot::Owner() {
    if (!_ownersFound) findOwners();
    // A missing drag is looked for again on each call, whereas a missing block stays missing after
    // the first search.
    if (!_owner) _owner = node().getComponentInParent<I_ZR_Drag>(true);
    return _owner.get();
}

} // namespace avicle
