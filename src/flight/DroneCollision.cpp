/*
 * Spawns a short-lived copy of a spark effect at a collision's first contact point, both on
 * entering and on each later report while the contact lasts.
 */
#include "flight/DroneCollision.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"
#include "platform/physics/Collision.h"

namespace avicle {

using namespace engine;

void DroneCollision::reflect(Reflector& r) {
    r.ref("sparks", sparks);
}

void DroneCollision::Awake() {
    if (!sparks) Debug::log("DroneCollision on " + node().name() + " has no spark effect");
}

void DroneCollision::OnCollisionEnter(const Collision& collision) {
    spark(collision);
}
void DroneCollision::OnCollisionStay(const Collision& collision) {
    spark(collision);
}

void DroneCollision::spark(const Collision& collision) {
    if (!collision.node || collision.contacts.empty()) return;
    const ContactPoint& contact = collision.contacts.front();
    // The turn about x brings the effect's z axis onto up, and fromToRotation then carries up onto
    // the contact normal, so the effect's z axis ends along the normal.
    const glm::quat orientation =
        math::fromToRotation(glm::vec3(0, 1, 0), contact.normal) * math::fromEuler(-90.0f, 0.0f, 0.0f);
    if (!sparks) {
        Debug::logError("DroneCollision: no spark effect to show");
        return;
    }
    Node& copy = engine().instantiate(*sparks, contact.point, orientation);
    const glm::vec3 scale = node().localScale() * 2.0f;
    copy.setLocalScale(scale);
    for (const auto& child : copy.children())
        child->setLocalScale(scale);
    // The delayed destroy keeps a long scrape from piling up copies without end.
    engine().destroy(&copy, 1.0f);
}

} // namespace avicle
