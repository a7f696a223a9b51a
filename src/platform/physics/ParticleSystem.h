#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class PhysicsWorld;

// A small emitter: particles leave the node's position along its forward axis at `startSpeed`,
// live `startLifetime` seconds and fall with gravity × `gravityModifier`. With `collision` on, a
// particle that meets a (non-trigger) collider dies there and the components of that collider's
// node (and of its body's node) get OnParticleCollision with this emitter's node. Particles
// advance with the physics steps.
class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
    };

    bool playOnAwake = true;
    // Particles per second; may change while playing.
    float emissionRate = 10.0f;
    float startSpeed = 5.0f;
    float startLifetime = 5.0f;
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool collision = false;
    int collidesWith = -1;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

    void play();
    // Emission stops; particles already out live on.
    void stop();
    bool isPlaying() const { return playing_; }
    // Playing, or particles still out.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    void clear() { particles_.clear(); }
    // Sends `count` particles out at once.
    void emit(int count);
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

private:
    friend class PhysicsWorld;
    void spawn();

    bool playing_ = false;
    bool registered_ = false;
    float emissionDebt_ = 0.0f;
    std::vector<Particle> particles_;
};

} // namespace engine
