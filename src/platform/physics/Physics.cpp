/*
 * Gives game code a static way into the physics world of the current engine, and registers the
 * physics component classes. Queries look the world up at each call and answer with nothing found
 * when there is no engine or no world. The raycast overloads end in the one that takes a Ray and a
 * hit.
 */
#include "platform/physics/Physics.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {
PhysicsWorld* world() {
    Engine* e = Engine::current();
    return e ? e->findModule<PhysicsWorld>() : nullptr;
}
} // namespace

Node* RaycastHit::transform() const {
    return rigidbody ? &rigidbody->node() : node;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggers triggers) {
    PhysicsWorld* w = world();
    // On a miss `hit` keeps what the caller had in it.
    return w && w->raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    return raycast(Ray{origin, direction}, hit, maxDistance, layerMask, triggers);
}

bool Physics::raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
    // For callers that just want a yes or no; the hit is dropped.
    RaycastHit hit;
    return raycast(ray, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    PhysicsWorld* w = world();
    return w ? w->raycastAll(ray, maxDistance, layerMask, triggers) : std::vector<RaycastHit>{};
}

glm::vec3 Physics::gravity() {
    Engine* e = Engine::current();
    // Without an engine the answer is the usual gravity of the earth, not zero.
    return e ? e->module<PhysicsWorld>().gravity() : glm::vec3(0.0f, -9.81f, 0.0f);
}

void Physics::setGravity(const glm::vec3& g) {
    // Without a current engine the value is dropped, and gravity() goes on giving its default.
    if (Engine* e = Engine::current()) e->module<PhysicsWorld>().setGravity(g);
}

void Physics::syncTransforms() {
    if (PhysicsWorld* w = world()) w->syncTransforms();
}

void registerPhysicsComponents() {
    ComponentRegistry& r = ComponentRegistry::global();
    // Rigidbody stands for the whole group: once it is registered, the others below are taken to
    // be registered too.
    if (r.find(Rigidbody::kClassName)) return;
    r.add<Rigidbody>();
    r.add<BoxCollider>();
    r.add<SphereCollider>();
    r.add<CapsuleCollider>();
    r.add<ParticleSystem>();
}

} // namespace engine
