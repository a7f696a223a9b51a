#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <optional>

namespace engine {
class AudioSource;
class ParticleSystem;
class Text;
struct RaycastHit;
} // namespace engine

namespace avicle {

class ArTarget;

// The drone's gun: it aims along the drone's nose with five rays, marks the ship it aims at and,
// while the fire button is held, shoots up to `fireRate` times a second.
class ArGun : public engine::Component {
    ENGINE_COMPONENT(ArGun)
public:
    float damage = 10.0f;
    float range = 100.0f;
    float fireRate = 15.0f;
    engine::Ref<engine::Node> drone;
    engine::Ref<engine::ParticleSystem> fireParticle;
    engine::Ref<engine::AudioSource> audioSource;
    // The template of the impact effect.
    engine::Ref<engine::Node> impactEffect;
    float nextTimeToFire = 0.0f;
    bool isPressed = false;
    engine::Ref<engine::Text> enemiesCrashScore;
    int crashScore = 0;
    engine::Ref<ArTarget> target;
    glm::vec3 pos1{0.0f}, pos2{0.0f}, pos3{0.0f}, pos4{0.0f};

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;

    void Shoot();
    void UpdateCrashScore();

    // The first of the five rays that hits anything.
    std::optional<engine::RaycastHit> aim() const;
    int shotsFired() const { return shots_; }

private:
    int shots_ = 0;
};

// The drone's own colliders sit on this layer, which the gun's rays pass through.
inline constexpr int kDroneLayer = 2;

} // namespace avicle
