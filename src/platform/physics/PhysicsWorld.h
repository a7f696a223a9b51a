#pragma once

#include "platform/core/EngineModule.h"
#include "platform/physics/Physics.h"

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class ParticleSystem;
class Rigidbody;

// The simulation of one engine (Bullet underneath). Each physics step, right after every
// component's FixedUpdate, it takes in nodes that were moved directly, applies the forces given
// since the last step, steps, writes the bodies back to their nodes, advances particles, and
// then reports collisions, triggers and particle hits. Components join it while they are
// enabled and active.
class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void onFixedStep() override;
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
