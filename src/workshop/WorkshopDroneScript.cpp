/*
 * Takes the first part tagged activeFan that enters the drone's trigger, tweens it to the
 * manager's propUpPos, then hands control back through the manager's OrignalPos.
 */
#include "workshop/WorkshopDroneScript.h"

#include "flight/DragObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"
#include "workshop/WorkShopManager.h"

namespace avicle {

using namespace engine;

void WorkshopDroneScript::reflect(Reflector& r) {
    r.ref("workShopManager", workShopManager);
}

void WorkshopDroneScript::OnTriggerEnter(Collider& other) {
    Node& part = other.node();
    // Only the new propeller, back from the tray, fits.
    if (part.tag() != "activeFan" || fitted_ || !workShopManager) return;
    fitted_ = true;
    Tween::move(part, workShopManager->propUpPos, 1.0f);
    // Without its body and drag component, neither physics nor dragging can pull the part off the
    // tween.
    if (Rigidbody* body = part.getComponent<Rigidbody>()) engine().destroyImmediate(body);
    if (DragObject* drag = part.getComponent<DragObject>()) engine().destroyImmediate(drag);
    startRoutine(finish());
}

Routine WorkshopDroneScript::finish() {
    // Half a second longer than the tween, so the part has arrived.
    co_await WaitForSeconds{1.5f};
    if (workShopManager) workShopManager->OrignalPos();
}

} // namespace avicle
