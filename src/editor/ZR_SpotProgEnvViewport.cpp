/*
 * On pointer-up, moves the dragged node under this node's first child, the content area; without a
 * drag or a child, nothing is moved.
 */
#include "editor/ZR_SpotProgEnvViewport.h"

#include "editor/ZR_DragDropManager.h"
#include "platform/core/Engine.h"

namespace avicle {

void ZR_SpotProgEnvViewport::OnPointerUp() {
    if (!_dragDropManager || !_dragDropManager->CurrentDrag()) return;
    engine().log().write(engine::LogLevel::Info, "?");
    engine::Node* dragged = _dragDropManager->CurrentDrag()->Transform();
    if (dragged && Transform()->childCount() > 0) dragged->setParent(Transform()->child(0), true);
}

} // namespace avicle
