/*
 * Holds a body's settings, velocities and gathered forces, and joins it to the PhysicsWorld while
 * it is enabled. Forces and torques are only summed here, for the world to apply at a step, while
 * pose calls write straight to the node. Vectors and rotations from callers are checked first; an
 * unusable one is logged and dropped, leaving the earlier state as it was.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
// The lightest body the simulation takes: lighter or unusable masses are clamped to it.
constexpr float kMinimumMass = 1e-7f;
} // namespace

void Rigidbody::reflect(Reflector& r) {
    r.field("mass", mass);
    r.field("drag", drag);
    r.field("angularDrag", angularDrag);
    r.field("useGravity", useGravity);
    r.field("isKinematic", isKinematic);
    r.field("constraints", constraints);
    r.field("velocity", velocity_);
    r.field("angularVelocity", angularVelocity_);
}

void Rigidbody::OnEnable() {
    engine().module<PhysicsWorld>().addBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeBody(*this);
}

// Takes the same removal path, so removeBody may be called for a body that has already left.
void Rigidbody::OnDestroy() {
    OnDisable();
}

// Keeps NaN and infinity out of the stored state: one NaN added to a force sum would turn every
// later total into NaN.
bool Rigidbody::finiteOrReport(const glm::vec3& v, const char* what) const {
    if (detail::finite(v)) return true;
    engine().log().write(LogLevel::Error, std::string("Rigidbody.") + what + " on '" + node().name() +
                                              "': the value is not finite; ignored");
    return false;
}

float Rigidbody::effectiveMass() const {
    if (std::isfinite(mass) && mass >= kMinimumMass) return mass;
    // Logs once per bad value, not on each call: 0 logs and is remembered, a later -1 logs again.
    // NaN never equals itself, so without the isnan pair it would log every time.
    if (reportedMass_ != mass && !(std::isnan(mass) && std::isnan(reportedMass_))) {
        reportedMass_ = mass;
        engine().log().write(LogLevel::Error, "Rigidbody on '" + node().name() + "': mass " +
                                                  std::to_string(mass) + " is not a positive number; using " +
                                                  std::to_string(kMinimumMass));
    }
    return kMinimumMass;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    if (finiteOrReport(v, "setVelocity")) velocity_ = v;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (finiteOrReport(w, "setAngularVelocity")) angularVelocity_ = w;
}

glm::vec3 Rigidbody::position() const {
    return node().position();
}
glm::quat Rigidbody::rotation() const {
    return node().rotation();
}

void Rigidbody::setPosition(const glm::vec3& p) {
    if (!finiteOrReport(p, "setPosition")) return;
    node().setPosition(p);
    // Marks a jump; movePosition does the same node write without the flag.
    if (entry_) entry_->teleported = true;
}

void Rigidbody::setRotation(const glm::quat& q) {
    if (!usableRotationOrReport(q, "setRotation")) return;
    node().setRotation(glm::normalize(q));
    if (entry_) entry_->teleported = true;
}

void Rigidbody::movePosition(const glm::vec3& p) {
    if (finiteOrReport(p, "movePosition")) node().setPosition(p);
}

void Rigidbody::moveRotation(const glm::quat& q) {
    if (usableRotationOrReport(q, "moveRotation")) node().setRotation(glm::normalize(q));
}

// Callers normalize what passes, so a length under 1e-6 (1e-12 squared) is refused: it would
// divide by almost zero. A quaternion of length 2 is accepted and scaled to 1.
bool Rigidbody::usableRotationOrReport(const glm::quat& q, const char* what) const {
    if (detail::finite(q) && glm::dot(q, q) >= 1e-12f) return true;
    engine().log().write(LogLevel::Error, std::string("Rigidbody.") + what + " on '" + node().name() +
                                              "': not a usable rotation; ignored");
    return false;
}

// Each mode has its own sum, so +10 and -10 along one axis cancel only when given in the same
// mode.
void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (!finiteOrReport(f, "addForce")) return;
    switch (mode) {
    case ForceMode::Force:
        force_ += f;
        break;
    case ForceMode::Acceleration:
        acceleration_ += f;
        break;
    case ForceMode::Impulse:
        impulse_ += f;
        break;
    case ForceMode::VelocityChange:
        velocityChange_ += f;
        break;
    }
}

// Uses the rotation at the time of the call; turning the body afterwards does not redirect the
// force. Checking first makes the log name this method, not addForce.
void Rigidbody::addRelativeForce(const glm::vec3& f, ForceMode mode) {
    if (!finiteOrReport(f, "addRelativeForce")) return;
    addForce(node().rotation() * f, mode);
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!finiteOrReport(t, "addTorque")) return;
    switch (mode) {
    case ForceMode::Force:
        torque_ += t;
        break;
    case ForceMode::Acceleration:
        angularAcceleration_ += t;
        break;
    case ForceMode::Impulse:
        angularImpulse_ += t;
        break;
    case ForceMode::VelocityChange:
        angularVelocityChange_ += t;
        break;
    }
}

void Rigidbody::addRelativeTorque(const glm::vec3& t, ForceMode mode) {
    if (!finiteOrReport(t, "addRelativeTorque")) return;
    addTorque(node().rotation() * t, mode);
}

} // namespace engine
