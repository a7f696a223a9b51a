/*
 * Holds an emitter's settings and its live particles. The physics world it registers with moves
 * them, ends them and calls emit at the set rate, while play and stop just switch that emission.
 */
#include "platform/physics/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

void ParticleSystem::reflect(Reflector& r) {
    r.field("playOnAwake", playOnAwake);
    r.field("emissionRate", emissionRate);
    r.field("startSpeed", startSpeed);
    r.field("startLifetime", startLifetime);
    r.field("gravityModifier", gravityModifier);
    r.field("maxParticles", maxParticles);
    r.field("collision", collision);
    r.field("collidesWith", collidesWith);
    r.method("play", &ParticleSystem::play);
    r.method("stop", &ParticleSystem::stop);
}

void ParticleSystem::OnEnable() {
    engine().module<PhysicsWorld>().addParticleSystem(*this);
    if (playOnAwake) play();
}

void ParticleSystem::OnDisable() {
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeParticleSystem(*this);
    playing_ = false;
    // Particles still out are dropped, so enabling again starts empty.
    particles_.clear();
}

void ParticleSystem::play() {
    if (playing_) return;
    playing_ = true;
    // A fraction of a particle left from an earlier run must not bring the first one out early.
    emissionDebt_ = 0.0f;
}

void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::emit(int count) {
    if (!isActiveAndEnabled()) return;
    // With maxParticles 1000 and 990 out, emit(25) sends 10. If the maximum was lowered below the
    // particles out, the room is zero and nothing is sent.
    const int room = std::max(0, maxParticles - particleCount());
    count = std::min(count, room);
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleSystem::spawn() {
    const Node& n = node();
    Particle p;
    p.position = n.position();
    p.velocity = n.forward() * startSpeed;
    particles_.push_back(p);
}

} // namespace engine
