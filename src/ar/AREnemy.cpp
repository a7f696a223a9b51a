/*
 * Makes an enemy rise to the player's height, then chase the player and end the mission on
 * contact. Start finds the target and starts the rise, whose completion sets canMove; until then
 * Update only turns the enemy.
 */
#include "ar/AREnemy.h"

#include "ar/ArMissionManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

#include <glm/gtx/norm.hpp>

namespace avicle {

using namespace engine;

void AREnemy::reflect(Reflector& r) {
    r.ref("target", target);
    r.field("speed", speed);
    r.field("gainHeight", gainHeight);
    r.field("canMove", canMove);
}

void AREnemy::Start() {
    target = engine().findWithTag("Player");
    if (auto* body = getComponent<Rigidbody>()) body->useGravity = false;
    if (!target) return;
    // The callback tests a Ref instead of using this, as the enemy may be gone when the tween
    // completes.
    Ref<AREnemy> self = this;
    Tween::moveY(node(), target->position().y, gainHeight).onComplete([self] {
        if (self) self->canMove = true;
    });
}

void AREnemy::Update() {
    if (!target) return;
    const glm::vec3 to = target->position();
    // At the target's own position there is no direction to look in.
    if (glm::length2(to - node().position()) > 1e-10f) node().lookAt(to);
    if (canMove) {
        const glm::vec3 from = node().position();
        const glm::vec3 gap = to - from;
        const float step = speed * Time::deltaTime();
        const float distance = glm::length(gap);
        // The last step lands on the target instead of passing it: with a step of 0.2, a gap of
        // 0.15 is closed exactly.
        node().setPosition(distance <= step || distance < 1e-9f ? to : from + gap / distance * step);
    }
    // The limit is on the squared distance, so 1e-10 means within 0.00001 units. Arriving this way
    // removes the enemy without calling GameEnd.
    if (glm::length2(node().position() - to) < 1e-10f) engine::destroy(&node());
}

void AREnemy::OnCollisionEnter(const Collision& collision) {
    if (!collision.node || !collision.node->compareTag("Player")) return;
    if (ArMissionManager* manager = ArMissionManager::Instance()) manager->GameEnd();
}

} // namespace avicle
