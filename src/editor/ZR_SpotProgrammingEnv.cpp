/*
 * On pointer-up, makes the dragged node a child of this one; without a current drag, nothing
 * happens.
 */
#include "editor/ZR_SpotProgrammingEnv.h"

#include "editor/ZR_DragDropManager.h"

namespace avicle {

void ZR_SpotProgrammingEnv::OnPointerUp() {
    if (!_dragDropManager || !_dragDropManager->CurrentDrag()) return;
    if (engine::Node* dragged = _dragDropManager->CurrentDrag()->Transform()) dragged->setParent(Transform(), true);
}

} // namespace avicle
