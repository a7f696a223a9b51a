#include "racing/RaceAutopilot.h"

#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"
#include "racing/TrackManager.h"

#include <algorithm>
#include <cmath>

namespace avicle {

using namespace engine;

namespace {

float wrapDegrees(float a) {
    a = std::fmod(a + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// Half a gate's opening, less half a drone: nearer the middle than this, the way through is clear.
constexpr float kOpening = 2.0f;

float yawTowards(const glm::vec3& d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

} // namespace

void RaceAutopilot::reflect(Reflector& r) {
    r.field("laps", laps);
    r.field("speed", speed);
    r.field("lapsFlown", lapsFlown);
    r.field("fullTurnAngle", fullTurnAngle);
    r.field("noForwardAngle", noForwardAngle);
    r.field("leadIn", leadIn);
    r.field("driftPerCommand", driftPerCommand);
    r.field("climbGain", climbGain);
    r.field("maxClimbSpeed", maxClimbSpeed);
}

void RaceAutopilot::OnEnable() {
    drone_ = getComponent<DroneMovement>();
    if (drone_) drone_->customFeed = true;
    lastCounter_ = track() ? track()->waypointCounter : 0;
}

void RaceAutopilot::OnDisable() {
    clearFeed();
    if (drone_) drone_->customFeed = false;
}

void RaceAutopilot::clearFeed() {
    if (!drone_) return;
    DroneMovement& d = *drone_;
    d.customFeed_forward = d.customFeed_backward = d.customFeed_leftward = d.customFeed_rightward = 0.0f;
    d.customFeed_upward = d.customFeed_downward = d.customFeed_rotateLeft = d.customFeed_rotateRight = 0.0f;
}

TrackManager* RaceAutopilot::track() {
    if (!track_) {
        Node* n = engine().findByName("TrackManager");
        track_ = n ? n->getComponent<TrackManager>() : nullptr;
    }
    return track_;
}

// Runs before the flight model reads the feed in the same physics step.
void RaceAutopilot::FixedUpdate() {
    if (!drone_ || !drone_->customFeed) return;
    TrackManager* t = track();
    const auto* body = getComponent<Rigidbody>();
    if (!t || !body || t->waypointArray.empty()) {
        clearFeed();
        return;
    }
    // The lap is done when the counter comes round from the last gate to the first.
    const int gates = static_cast<int>(t->waypointArray.size());
    if (t->waypointCounter == 0 && lastCounter_ == gates - 1 && gates > 1) ++lapsFlown;
    lastCounter_ = t->waypointCounter;
    if (lapsFlown >= laps) {
        clearFeed();
        return;
    }
    const std::size_t index = static_cast<std::size_t>(std::max(0, t->waypointCounter)) % t->waypointArray.size();
    Node* gate = t->waypointArray[index];
    if (!gate) {
        clearFeed();
        return;
    }
    Node* detector = gate->find("Detector");
    const glm::vec3 centre = detector ? detector->position() : gate->position();
    const glm::vec3 here = node().position();

    // Line up in front of the gate first, then fly through its middle.
    glm::vec3 through = gate->forward();
    through.y = 0.0f;
    through = glm::length(through) > 1e-4f ? glm::normalize(through) : glm::vec3(0, 0, 1);
    glm::vec3 flat = centre - here;
    flat.y = 0.0f;
    const float distance = glm::length(flat);
    const float along = glm::dot(centre - here, through);
    float back = std::clamp(along * 0.5f, 0.0f, leadIn);
    // Off to the side of the opening (a bump from another drone can leave it beside a post), the
    // straight way to the middle runs into the frame: come round to the front of the gate first.
    const float aside = std::abs(glm::dot(here - centre, glm::vec3(through.z, 0.0f, -through.x)));
    if (aside > kOpening) back = std::max(back, std::min(leadIn, aside));
    aim_ = centre - through * back;
    glm::vec3 toAim = aim_ - here;
    toAim.y = 0.0f;
    if (glm::length(toAim) < 0.5f || distance < 2.0f) toAim = through;

    DroneMovement& d = *drone_;
    // Turning: steer the commanded heading, which the drone's own heading follows.
    const float turn = std::clamp(wrapDegrees(yawTowards(toAim) - d.wantedYRotation) / fullTurnAngle, -1.0f, 1.0f);
    d.customFeed_rotateRight = std::max(0.0f, turn);
    d.customFeed_rotateLeft = std::max(0.0f, -turn);

    // Forward while roughly facing the aim.
    const float facingError = std::abs(wrapDegrees(yawTowards(toAim) - d.currentYRotation));
    d.customFeed_forward =
        std::clamp(1.0f - (facingError - 10.0f) / (noForwardAngle - 10.0f), 0.0f, 1.0f) * std::clamp(speed, 0.0f, 1.0f);
    d.customFeed_backward = 0.0f;

    // Sideways: cancel the drift the turns leave.
    const glm::vec3 v = body->velocity();
    const float drift = glm::dot(v, node().right());
    const float side = std::clamp(-drift / driftPerCommand, -1.0f, 1.0f);
    d.customFeed_rightward = std::max(0.0f, side);
    d.customFeed_leftward = std::max(0.0f, -side);

    // Height: aim for a climb speed that shrinks as the height error does.
    const float wantedClimb = std::clamp((centre.y - here.y) * climbGain, -maxClimbSpeed, maxClimbSpeed);
    const float climbError = wantedClimb - v.y;
    d.customFeed_upward = climbError > 0.2f ? std::clamp(climbError, 0.0f, 1.0f) : 0.0f;
    d.customFeed_downward = climbError < -0.4f ? std::clamp(-climbError * 0.15f, 0.0f, 0.3f) : 0.0f;
}

} // namespace avicle
