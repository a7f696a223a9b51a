#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Node.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class ParticleSystem;
class Rigidbody;

// The simulation of one engine (Bullet underneath). Each physics step, right after every
// component's FixedUpdate, it takes in the colliders whose nodes or fields changed, applies the
// forces given since the last step, steps, writes the bodies back to their nodes, advances
// particles, and then reports collisions, triggers and particle hits. Components join it while
// they are enabled and active. A static collider that does not change costs nothing per step:
// the nodes of colliders tell the world when they move, and the static ones live in one
// compound shape that Bullet sees as a single object.
class PhysicsWorld : public EngineModule, public TransformListener {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void onFixedStep() override;
    void onTransformChanged(Node& node) override;
    // One step of `dt` seconds.
    void step(float dt);
    void syncTransforms();

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);

    bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance, int layerMask,
                                       QueryTriggers triggers);

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    // A field of the collider changed: it is taken in again at the next step.
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addParticleSystem(ParticleSystem& ps);
    void removeParticleSystem(ParticleSystem& ps);

    std::size_t colliderCount() const;
    std::size_t bodyCount() const;

    struct Impl;

private:
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
