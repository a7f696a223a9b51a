#pragma once

#include "platform/core/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collision.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderEntry;
}

enum class ColliderShape { Box, Sphere, Capsule };

// A collider's shape placed in the world: node position, rotation and scale applied.
struct WorldShape {
    ColliderShape kind = ColliderShape::Box;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Box: half its size; sphere: unused.
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    // Capsule: half the length of its core segment, along local axis `axis` (0 x, 1 y, 2 z).
    float halfSegment = 0.0f;
    int axis = 1;
    // False for a shape of zero or invalid size: such a collider takes no part in physics.
    bool valid = false;

    bool sameShape(const WorldShape& o) const {
        return kind == o.kind && halfExtents == o.halfExtents && radius == o.radius &&
               halfSegment == o.halfSegment && axis == o.axis && valid == o.valid;
    }
};

// The shape a node takes part in physics with. Without a rigid body above it (on its node or
// an ancestor) it is static; with one it moves with that body. A trigger makes no contacts and
// reports what enters it. Enabled and active colliders are in the world; others are not.
// Its fields are written through setters (or reflection), so that the world takes in a change
// at the next step without looking at colliders that did not change.
class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // In the node's local space.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& center);

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world box around the collider as its node stands now.
    Bounds bounds() const;
    // The shape in the world as its node stands now. An invalid size is reported once in the log.
    WorldShape worldShape() const;

protected:
    virtual void fillShape(WorldShape& shape, const glm::vec3& absScale) const = 0;
    // Tells the world that a field changed; it takes the collider in again at the next step.
    void fieldsChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    detail::ColliderEntry* entry_ = nullptr;
    mutable bool reportedBadSize_ = false;
};

} // namespace engine
