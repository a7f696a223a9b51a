/*
 * Counts collisions against the drone's health and shows the result. The early hits colour an
 * icon, shake the camera and return; the hit that uses up the health falls through to the wreck
 * sequence. That sequence shuts down the delivery offers through DeliveryManager, stops the flight
 * components and swaps the controls for the restart panel.
 */
#include "missions/DeliveryDroneScript.h"

#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "flight/DronePropelers.h"
#include "missions/DeliveryManager.h"
#include "missions/MapCanvasController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace avicle {

using namespace engine;

void DeliveryDroneScript::reflect(Reflector& r) {
    r.ref("img1", img1);
    r.ref("img2", img2);
    r.ref("img3", img3);
    r.field("health", health);
    r.ref("audioSource", audioSource);
    r.ref("RestartPannel", RestartPannel);
    r.ref("Controls", Controls);
    r.ref("deliveryManager", deliveryManager);
}

// The lookup replaces any reference set before Start. The collision code still tests it for null.
void DeliveryDroneScript::Start() {
    deliveryManager = engine().findObjectOfType<DeliveryManager>(true);
}

void DeliveryDroneScript::shakeCamera(const glm::vec3& strength) {
    if (Node* camera = engine().findWithTag("MainCamera")) Tween::shakePosition(*camera, 0.2f, strength, 1, 0.0f, false, true);
}

void DeliveryDroneScript::OnCollisionEnter(const Collision&) {
    --health;
    if (audioSource) audioSource->play();
    // Health has already been lowered, so from 4 the first hit gives 3 and picks img3, the second
    // img2 and the third img1. At 0 no icon is chosen and the wreck code below runs.
    Image* icon = health == 3 ? img3.get() : health == 2 ? img2.get() : health == 1 ? img1.get() : nullptr;
    // Tests health rather than the icon, so a hit with an unassigned icon still shakes the camera
    // and returns instead of wrecking the drone.
    if (health >= 1 && health <= 3) {
        if (icon) {
            icon->color = {1, 0, 0, 1};
            if (auto* animator = icon->getComponent<Animator>()) animator->play("DroneDeliveryHealthImg");
        }
        shakeCamera({1.0f, 0.0f, 0.0f});
        return;
    }
    // Wrecked: no more offers, no more flying, only the way back. Going on or off line would
    // change nothing now, the minimap would point at a pad no one can reach, and the panel has a
    // MENU of its own: they go too.
    if (deliveryManager) {
        // DeliveryManager's jobWait tests this flag after its delay, so a wait already running
        // cannot bring the job alert back.
        deliveryManager->isAlive = false;
        if (deliveryManager->jobAlert) deliveryManager->jobAlert->setActive(false);
        if (deliveryManager->onlineToggle) deliveryManager->onlineToggle->setActive(false);
        if (deliveryManager->menuButton) deliveryManager->menuButton->setActive(false);
    }
    if (auto* map = engine().findObjectOfType<MapCanvasController>()) map->node().setActive(false);
    if (auto* flight = getComponent<DroneMovement>()) flight->setEnabled(false);
    if (auto* propellers = getComponent<DronePropelers>()) propellers->setEnabled(false);
    if (Node* camera = engine().findWithTag("MainCamera"))
        if (auto* follow = camera->getComponent<DroneCamera>()) follow->setEnabled(false);
    // A weaker shake than for the earlier hits: 0.3 instead of 1.0 along x.
    shakeCamera({0.3f, 0.0f, 0.0f});
    if (Controls) Controls->setActive(false);
    if (RestartPannel) RestartPannel->setActive(true);
}

} // namespace avicle
