/*
 * Swaps the propeller by sending the same node out with the tray and back under the tag
 * "activeFan". `OnTriggerEnter` starts the swap once, as `swapping_` is not cleared, and
 * `swapPropeller` times it: 1.5 s of waiting, 1 s out, 2 s back, then 1 s to the place where the
 * propeller entered. `Start` must run before the tray first moves, because it records the outer
 * place.
 */
#include "workshop/Tray.h"

#include "flight/DragObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

void Tray::reflect(Reflector& r) {
    r.field("StartPosition", StartPosition);
    r.field("endPosition", endPosition);
    r.field("propellerPos", propellerPos);
    r.ref("droneColi", droneColi);
    r.ref("propeller", propeller);
    r.ref("topText", topText);
    r.ref("ownCollider", ownCollider);
}

void Tray::Start() {
    StartPosition = node().position();
}

void Tray::OnTriggerEnter(Collider& other) {
    Node& part = other.node();
    if (part.tag() != "fan" || swapping_) return;
    swapping_ = true;
    propeller = &part;
    propellerPos = part.position();
    endPosition = node().position();
    // Removed at once, so that dragging cannot pull against the tween below.
    if (DragObject* drag = part.getComponent<DragObject>()) engine().destroyImmediate(drag);
    Tween::move(part, node().position(), 0.5f);
    startRoutine(swapPropeller());
}

// The old propeller rides out with the tray; what comes back is the new one.
Routine Tray::swapPropeller() {
    if (topText) topText->text = "Wait for new propeller";
    co_await WaitForSeconds{1.5f};
    Tween::move(node(), StartPosition, 2.0f);
    if (propeller) Tween::move(*propeller, StartPosition, 2.0f);
    co_await WaitForSeconds{1.0f};
    // The tray turns back halfway out.
    Tween::kill(node());
    if (propeller) Tween::kill(*propeller);
    if (topText) topText->text = "Drag new propeller from Tray to Drone";
    if (propeller) propeller->setTag("activeFan");
    if (ownCollider) ownCollider->setEnabled(false);
    Tween::move(node(), endPosition, 2.0f);
    if (!propeller) co_return;
    Tween::move(*propeller, endPosition, 2.0f).onComplete([this] {
        if (!propeller) return;
        Tween::move(*propeller, propellerPos, 1.0f);
        if (droneColi) droneColi->setEnabled(true);
        if (!propeller->getComponent<DragObject>()) propeller->addComponent<DragObject>();
    });
}

} // namespace avicle
