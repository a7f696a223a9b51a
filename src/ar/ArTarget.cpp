/*
 * Holds a ship's health and shows it on a slider. ArGun calls TakeDamage for a hit and TargetSet
 * for the marker; the hit that uses up the health moves the tutorial on, adds one to the gun's
 * score and destroys the node.
 */
#include "ar/ArTarget.h"

#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ArGun.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"

namespace avicle {

using namespace engine;

void ArTarget::reflect(Reflector& r) {
    r.field("health", health);
    r.ref("slider", slider);
    r.ref("cam", cam);
    r.ref("arGun", arGun);
    r.ref("targetImg", targetImg);
    r.method("TakeDamage", &ArTarget::TakeDamage);
    r.method("TargetSet", &ArTarget::TargetSet);
}

void ArTarget::Start() {
    if (!cam) cam = Camera::main();
    if (!arGun) arGun = engine().findObjectOfType<ArGun>();
    if (slider) {
        // The starting health is the full bar, whatever value the ship was given.
        slider->setMaxValue(health);
        slider->setValueWithoutNotify(health);
    }
    TargetSet(false);
}

void ArTarget::Update() {
    // Copying the camera's rotation keeps the bar parallel to the screen.
    if (slider && cam) slider->node().setRotation(cam->node().rotation());
}

void ArTarget::TakeDamage(float amount) {
    // A ship without health takes no more hits, so it scores once even if shots arrive before its
    // node is gone.
    if (isDestroyed() || health <= 0.0f) return;
    health -= amount;
    if (slider) slider->setValueWithoutNotify(slider->value - amount);
    if (health > 0.0f) return;
    if (auto* tutorial = engine().findObjectOfType<ArDroneInvasionTutorial>()) tutorial->Step5();
    if (!arGun) arGun = engine().findObjectOfType<ArGun>();
    if (arGun) {
        arGun->crashScore += 1;
        arGun->UpdateCrashScore();
    }
    engine::destroy(&node());
}

void ArTarget::TargetSet(bool shown) {
    if (targetImg) targetImg->setActive(shown);
}

} // namespace avicle
