/*
 * Runs a particle emitter frame by frame and checks emission, ageing, gravity, aim and collision
 * reports. The hose emits 50 particles a second and a frame lasts 0.02 s, so one particle leaves
 * per frame and the expected counts follow from the frames run. Hits are read from a ContactLog on
 * the target, whose lines carry the emitter's node name.
 */
#include "PhysicsFixture.h"
#include "platform/math/Euler.h"

using namespace physics_test;

namespace {

class Particles : public PhysicsTest {
protected:
    // A hose at the origin aimed along +z.
    ParticleSystem& hose(bool collision = true) {
        // The node's name matters: the log writes hits as "Particle water", and one test finds the
        // emitter by it.
        Node& n = h.root("water");
        auto* ps = n.addComponent<ParticleSystem>();
        ps->emissionRate = 50;
        ps->startSpeed = 20;
        ps->startLifetime = 2;
        ps->collision = collision;
        return *ps;
    }
};

TEST_F(Particles, AStreamAimedAtABoxReportsHitsToItAndNoneToABoxOutOfItsPath) {
    Node& house = box("House", {0, 0, 10}, {4, 4, 1});
    auto* houseLog = house.addComponent<ContactLog>();
    Node& other = box("Other", {10, 0, 10}, {4, 4, 1});
    auto* otherLog = other.addComponent<ContactLog>();
    hose();
    // The house's front face is at z = 9.5, which a particle at 20 m/s reaches in 0.475 s, about
    // 24 frames. That is why at most 25 can still be flying.
    h.frames(100); // 2 s at 50 per second: 100 particles
    const int hits = houseLog->count("Particle water");
    EXPECT_EQ(houseLog->lines.size(), static_cast<std::size_t>(hits));
    EXPECT_TRUE(otherLog->lines.empty());
    // Every particle out either hit the house and died, or is still on its way (under 0.5 s).
    const int inFlight = h.find("water")->getComponent<ParticleSystem>()->particleCount();
    EXPECT_EQ(hits + inFlight, 100);
    EXPECT_LE(inFlight, 25);
}

TEST_F(Particles, WithoutCollisionTheyPassThroughAndDieOfAge) {
    Node& house = box("House", {0, 0, 10}, {4, 4, 1});
    auto* houseLog = house.addComponent<ContactLog>();
    ParticleSystem& ps = hose(false);
    // Three seconds emit 150 particles, and the first 50 have outlived their 2 s.
    h.frames(150);
    EXPECT_TRUE(houseLog->lines.empty());
    // 2 s of life at 50 per second.
    EXPECT_NEAR(ps.particleCount(), 100, 1);
    for (const auto& p : ps.particles())
        EXPECT_LE(p.position.z, 20.0f * 2.0f + 1e-3f);
}

TEST_F(Particles, TheEmissionRateCanChangeWhileRunning) {
    ParticleSystem& ps = hose(false);
    // A long life keeps deaths out of the count: 50 + 2 · 5 = 60.
    ps.startLifetime = 100;
    h.frames(50); // 1 s at 50
    EXPECT_EQ(ps.particleCount(), 50);
    ps.emissionRate = 5;
    h.frames(100); // 2 s at 5
    EXPECT_EQ(ps.particleCount(), 60);
}

TEST_F(Particles, StopEndsTheEmissionAndPlayStartsItAgain) {
    ParticleSystem& ps = hose(false);
    EXPECT_TRUE(ps.isPlaying()) << "plays when it wakes";
    h.frames(10);
    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    const int out = ps.particleCount();
    EXPECT_GT(out, 0);
    h.frames(10);
    EXPECT_EQ(ps.particleCount(), out);
    EXPECT_TRUE(ps.isAlive());
    // Two more seconds outlast the youngest particle, so nothing is left out and nothing is being
    // emitted.
    h.frames(100);
    EXPECT_FALSE(ps.isAlive());
    ps.play();
    h.frames(10);
    EXPECT_GT(ps.particleCount(), 0);
}

TEST_F(Particles, GravityModifierBendsTheStream) {
    ParticleSystem& ps = hose(false);
    ps.gravityModifier = 1.0f;
    // With no steady emission, the single emitted particle is the one at front().
    ps.emissionRate = 0;
    ps.emit(1);
    h.frames(50);
    ASSERT_EQ(ps.particleCount(), 1);
    const auto& p = ps.particles().front();
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.position.z, 20.0f, 1e-3f);
    EXPECT_LT(p.position.y, -4.5f);
}

TEST_F(Particles, TheEmittersOwnTurnAimsTheStream) {
    Node& house = box("House", {10, 0, 0}, {1, 4, 4});
    auto* houseLog = house.addComponent<ContactLog>();
    ParticleSystem& ps = hose();
    ps.node().setRotation(math::fromEuler(0, 90, 0)); // forward is now +x
    // About 24 of the 40 frames go on the first particle's flight, leaving some 16 hits.
    h.frames(40);
    EXPECT_GT(houseLog->count("Particle water"), 5);
}

} // namespace
