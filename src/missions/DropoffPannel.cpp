/*
 * Handles the hand-over at the drop-off pad in two stages. The trigger moves the package from the
 * drone's body to the pad and starts a one-second glide; when that ends, TurnOff removes the
 * package, hides the pad, counts the delivery and asks DeliveryManager for the next offer.
 */
#include "missions/DropoffPannel.h"

#include "missions/DeliveryManager.h"
#include "missions/MapMarker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/tween/Tween.h"

namespace avicle {

using namespace engine;

void DropoffPannel::reflect(Reflector& r) {
    r.ref("deliveryManager", deliveryManager);
    r.ref("audioSource", audioSource);
    r.ref("winParticle", winParticle);
    r.method("TurnOff", &DropoffPannel::TurnOff);
}

void DropoffPannel::Awake() {
    deliveryManager = engine().findObjectOfType<DeliveryManager>(true);
    audioSource = getComponent<AudioSource>();
}

void DropoffPannel::OnTriggerEnter(Collider& other) {
    if (other.node().name() != "Body") return;
    // Only a body that carries a package has anything to hand over.
    if (other.node().childCount() < 2) return;
    if (auto* marker = getComponent<MapMarker>()) marker->isActive = false;
    // The package is expected as the body's second child. Once it is reparented, the body has one
    // child fewer, so a body that had just two fails the count test if it enters again during the
    // glide.
    Node* package = other.node().child(1);
    package->setParent(&node());
    // The target is the pad's local origin, which is why the package is reparented first. The Ref
    // lets the callback check that this component still exists before using it.
    Tween::moveLocal(*package, glm::vec3(0.0f), 1.0f).onComplete([this, self = Ref<DropoffPannel>(this)] {
        if (self) TurnOff();
    });
    if (deliveryManager) deliveryManager->onJob = false;
    if (audioSource) audioSource->play();
}

void DropoffPannel::TurnOff() {
    // Counts on the pad having two children of its own, which makes the handed-over package the
    // third, at index 2.
    if (node().childCount() > 2) engine::destroy(node().child(2));
    node().setActive(false);
    if (!deliveryManager) return;
    DeliveryManager& m = *deliveryManager;
    // Must come before UpdateScore, which shows and reports this total.
    ++m.delveriesDone;
    // A drone wrecked during the hand-over keeps the online button hidden.
    if (m.onlineToggle && m.isAlive) m.onlineToggle->setActive(true);
    m.NewJobAlert();
    m.UpdateScore();
    if (winParticle) winParticle->play();
}

} // namespace avicle
