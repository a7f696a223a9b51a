/*
 * Drags a node with the pointer. A press whose ray hits the node or something below it records a
 * depth and an offset; while the button stays down, each Update puts the node at the pointer's
 * world point plus that offset.
 */
#include "flight/DragObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace avicle {

using namespace engine;

void DragObject::reflect(Reflector& r) {
    r.field("mOffset", mOffset);
    r.field("mZCoord", mZCoord);
}

// A press counts when the pointer's ray first meets one of this node's colliders.
void DragObject::Update() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (Input::getMouseButtonDown(0)) {
        const glm::vec3 p = Input::mousePosition();
        RaycastHit hit;
        if (Physics::raycast(cam->screenPointToRay({p.x, p.y}), hit) && hit.node &&
            (hit.node == &node() || hit.node->isChildOf(node())))
            OnMouseDown();
    }
    // This also runs in the frame of the press, where the offset just taken leaves the node in
    // place.
    if (dragging_ && Input::getMouseButton(0)) OnMouseDrag();
    if (!Input::getMouseButton(0)) dragging_ = false;
}

glm::vec3 DragObject::pointerWorldPoint() const {
    const glm::vec3 p = Input::mousePosition();
    Camera* cam = Camera::main();
    return cam ? cam->screenToWorldPoint({p.x, p.y, mZCoord}) : node().position();
}

void DragObject::OnMouseDown() {
    Camera* cam = Camera::main();
    if (!cam) return;
    // The depth must be set before the offset, since pointerWorldPoint reads mZCoord.
    mZCoord = cam->worldToScreenPoint(node().position()).z;
    // Keeps the grabbed spot under the pointer; without it the node's origin would jump there.
    mOffset = node().position() - pointerWorldPoint();
    dragging_ = true;
}

void DragObject::OnMouseDrag() {
    node().setPosition(pointerWorldPoint() + mOffset);
}

} // namespace avicle
