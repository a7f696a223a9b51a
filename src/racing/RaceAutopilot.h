#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

class DroneMovement;
class TrackManager;

// Flies the drone round the track by itself, for demonstrations and tests. It only sets the
// flight model's custom feed (turn, forward, sideways, climb and descend amounts) towards the
// gate the track wants next, aiming along the gate's centre line so that the drone goes through
// it straight; the flight model does the flying. Off by default.
class RaceAutopilot : public engine::Component {
    ENGINE_COMPONENT(RaceAutopilot)
public:
    // Laps to fly; afterwards the drone hovers where it is.
    int laps = 1;
    // The forward command at best, 0…1: lower flies a slower lap.
    float speed = 1.0f;
    int lapsFlown = 0;
    // Degrees of heading error at which the turn is full.
    float fullTurnAngle = 12.0f;
    // Heading errors beyond this stop the forward push.
    float noForwardAngle = 55.0f;
    // How far in front of a gate the approach lines up, at most (metres).
    float leadIn = 5.0f;
    // Sideways drift (m/s) cancelled at full sideways command.
    float driftPerCommand = 2.0f;
    // The climb or descent speed the vertical control aims for, per metre of height error.
    float climbGain = 1.2f;
    float maxClimbSpeed = 3.0f;

    void reflect(engine::Reflector& r) override;
    // Before the flight model, which reads the feed in the same physics step.
    int executionOrder() const override { return -10; }
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // Where the drone aims now, in the world; the gate centre once it is close.
    glm::vec3 aimPoint() const { return aim_; }

private:
    void clearFeed();
    TrackManager* track();

    engine::Ref<DroneMovement> drone_;
    engine::Ref<TrackManager> track_;
    glm::vec3 aim_{0.0f};
    int lastCounter_ = 0;
};

} // namespace avicle
