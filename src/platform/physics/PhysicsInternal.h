#pragma once
// The world's bookkeeping behind colliders and bodies; Bullet types stay in the sources of this
// folder.

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace engine::detail {

struct BodyEntry;
struct StaticSet;

struct ColliderEntry {
    Collider* collider = nullptr;
    const Node* node = nullptr;
    Ref<Collider> ref;
    BodyEntry* body = nullptr;
    bool trigger = false;
    // Waiting at `dirtyIndex` in the world's list of colliders to take in at the next step.
    bool queued = false;
    std::size_t dirtyIndex = 0;
    // Where it sits in the world's list of colliders.
    std::size_t slot = 0;
    // The shape in the world as last taken in; for a body's colliders also its place on the body.
    WorldShape shape;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    std::unique_ptr<btCollisionShape> btShape;
    // A static collider is child `staticIndex` of one of the world's static compounds; a body's
    // solid collider a child of the body's compound; a body's trigger an object of its own,
    // whose shape is held by a compound of one child.
    StaticSet* statics = nullptr;
    int staticIndex = -1;
    std::unique_ptr<btCompoundShape> holder;
    std::unique_ptr<btCollisionObject> object;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    Ref<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> solids; // in the compound's child order
    std::vector<ColliderEntry*> triggers;
    std::uint64_t nodeVersion = ~std::uint64_t(0);
    bool kinematic = false;
    // The node was put somewhere by `Rigidbody::setPosition`/`setRotation`: the body jumps there
    // without the speed of the jump.
    bool teleported = false;
    float massUsed = 0.0f;
    int constraintsUsed = -1;
    // The pose as the last step left it, and the pose going into the current step.
    glm::vec3 stepEndPosition{0.0f};
    glm::vec3 prePosition{0.0f};
    glm::quat preRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preVelocity{0.0f};
    bool reportedNonFinite = false;
};

inline btVector3 toBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return {float(q.w()), float(q.x()), float(q.y()), float(q.z())};
}

inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The nearest hit of a ray with one shape at or after the ray's origin, within `maxDistance`.
// A ray starting inside the shape does not hit it.
bool rayShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              float& distance, glm::vec3& normal);
Bounds shapeBounds(const WorldShape& shape);

} // namespace engine::detail
