/*
 * Aims and fires by ray casts along the drone's forward direction. ArGunShootBtn sets isPressed,
 * and Update fires when a shot is due, then uses the same aim() as Shoot to keep the target marker
 * current. ArTarget does the rest of a hit: it takes the damage and, on a kill, raises crashScore
 * here.
 */
#include "ar/ArGun.h"

#include "ar/ArTarget.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

namespace {
// The collider that was hit may sit on a child of the ship, so the ArTarget is sought up through
// the parents. A node without the "Finish" tag gives null.
ArTarget* targetOf(const RaycastHit& hit) {
    if (!hit.node || !hit.node->compareTag("Finish")) return nullptr;
    return hit.node->getComponentInParent<ArTarget>();
}
} // namespace

void ArGun::reflect(Reflector& r) {
    r.field("damage", damage);
    r.field("range", range);
    r.field("fireRate", fireRate);
    r.ref("drone", drone);
    r.ref("fireParticle", fireParticle);
    r.ref("audioSource", audioSource);
    r.ref("impactEffect", impactEffect);
    r.field("nextTimeToFire", nextTimeToFire);
    r.field("isPressed", isPressed);
    r.ref("enemiesCrashScore", enemiesCrashScore);
    r.field("crashScore", crashScore);
    r.ref("target", target);
    r.field("pos1", pos1);
    r.field("pos2", pos2);
    r.field("pos3", pos3);
    r.field("pos4", pos4);
    r.method("Shoot", &ArGun::Shoot);
    r.method("UpdateCrashScore", &ArGun::UpdateCrashScore);
}

void ArGun::Start() {
    if (!drone) drone = &node();
    if (!fireParticle)
        if (Node* effect = engine().findWithTag("effect")) fireParticle = effect->getComponent<ParticleSystem>();
    // The four extra rays stay where the drone was when the gun started.
    const glm::vec3 p = drone->position();
    pos1 = p + glm::vec3(1, 0, 0);
    pos2 = p + glm::vec3(-1, 0, 0);
    pos3 = p + glm::vec3(0, 1, 0);
    pos4 = p + glm::vec3(0, -1, 0);
    UpdateCrashScore();
}

std::optional<RaycastHit> ArGun::aim() const {
    if (!drone) return std::nullopt;
    // Ships are moved by their nodes each frame; the rays see where they are now.
    Physics::syncTransforms();
    const glm::vec3 direction = drone->forward();
    // 1 << 2 is 4, and ~4 sets every bit but that one, so the rays meet all layers except
    // kDroneLayer.
    const int mask = ~(1 << kDroneLayer);
    // The order is a priority: the ray from the drone itself comes first, and a side ray counts
    // only when those before it met nothing. Any collider ends the search, not just a ship's.
    for (const glm::vec3& origin : {drone->position(), pos1, pos2, pos3, pos4}) {
        RaycastHit hit;
        if (Physics::raycast(origin, direction, hit, range, mask)) return hit;
    }
    return std::nullopt;
}

void ArGun::Update() {
    if (!drone) return;
    // One shot a frame at most, spaced by the fire rate in game time.
    if (isPressed && Time::time() >= nextTimeToFire) {
        // At the default rate of 15 the gap is 1/15, about 0.067 seconds: after a shot at 2.0 the
        // next is due at about 2.067.
        nextTimeToFire = Time::time() + 1.0f / fireRate;
        Shoot();
    }
    const std::optional<RaycastHit> hit = aim();
    if (!hit) {
        // Only the marker goes out; target keeps the last ship aimed at.
        if (target) target->TargetSet(false);
        return;
    }
    if (ArTarget* aimed = targetOf(*hit)) {
        target = aimed;
        aimed->TargetSet(true);
    }
}

void ArGun::Shoot() {
    // Counts misses as well as hits.
    ++shots_;
    if (const std::optional<RaycastHit> hit = aim()) {
        if (ArTarget* shot = targetOf(*hit)) {
            // With the default values a shot takes 10 from 200, so the twentieth brings a ship
            // down.
            shot->TakeDamage(damage);
            if (impactEffect) {
                // The effect faces out along the surface's normal and is removed after one second.
                Node& impact = instantiate(*impactEffect, hit->point, math::lookRotation(hit->normal));
                engine::destroy(&impact, 1.0f);
            }
        }
    }
    if (audioSource) audioSource->play();
    if (fireParticle) fireParticle->play();
}

// ArTarget calls this after adding to crashScore; the text does not follow the number by itself.
void ArGun::UpdateCrashScore() {
    if (enemiesCrashScore) enemiesCrashScore->setText("Enemies Crash: " + std::to_string(crashScore));
}

} // namespace avicle
