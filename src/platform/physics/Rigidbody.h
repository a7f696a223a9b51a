#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
}

// How a force given to a body acts. Force and Acceleration act over one physics step (the first
// depends on the mass); Impulse and VelocityChange at once (the first depends on the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes the simulation does not move a body along or turn it about (world axes); combinable.
// Direct writes of the position or rotation still move it.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
}

// Makes its node a simulated body: gravity, forces, velocity and contacts move it, and the
// colliders on the node and its descendants move with it. Its pose is its node's: moving the
// node directly moves the body.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    // Kilograms; zero, negative or non-finite masses are clamped (with a log line).
    float mass = 1.0f;
    // Each step the velocity is multiplied by max(0, 1 − drag·dt); angularDrag likewise.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by writes to its pose; pushes other bodies, is pushed by none.
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    glm::vec3 velocity() const { return velocity_; }
    void setVelocity(const glm::vec3& v);
    // Radians per second about the world axes.
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(const glm::vec3& w);

    glm::vec3 position() const;
    glm::quat rotation() const;
    // Teleports the body (and its node): a kinematic body jumps there and pushes nothing with the
    // speed of the jump.
    void setPosition(const glm::vec3& p);
    void setRotation(const glm::quat& q);
    // For kinematic bodies: the body travels there over the next step, pushing what is in the way
    // (as a write to the node's pose does).
    void movePosition(const glm::vec3& p);
    void moveRotation(const glm::quat& q);

    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // The force in the body's own axes (right, up, forward).
    void addRelativeForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // The mass the simulation uses: `mass`, or its clamped value when that is not usable.
    float effectiveMass() const;

private:
    friend class PhysicsWorld;
    bool finiteOrReport(const glm::vec3& v, const char* what) const;
    bool usableRotationOrReport(const glm::quat& q, const char* what) const;

    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    // Gathered between steps, used up by the next one.
    glm::vec3 force_{0.0f}, acceleration_{0.0f}, impulse_{0.0f}, velocityChange_{0.0f};
    glm::vec3 torque_{0.0f}, angularAcceleration_{0.0f}, angularImpulse_{0.0f}, angularVelocityChange_{0.0f};
    detail::BodyEntry* entry_ = nullptr;
    mutable float reportedMass_ = 1.0f;
};

} // namespace engine
