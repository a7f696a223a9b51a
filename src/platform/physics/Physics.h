#pragma once

#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Node;
class Rigidbody;

// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    glm::vec3 point{0.0f};
    // Out of the surface that was hit.
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    // The collider's own node.
    Node* node = nullptr;
    // The body the collider moves with, or null.
    Rigidbody* rigidbody = nullptr;

    // The node that moves: the body's node when there is one, else the collider's.
    Node* transform() const;
};

// The physics of the current engine, for game code. Queries see colliders as they stood at the
// last physics step, or as they were added since; `syncTransforms` brings in nodes moved since.
class Physics {
public:
    static constexpr int kAllLayers = -1;

    // The nearest collider along the ray within `maxDistance`. A ray that starts inside a
    // collider does not hit that collider.
    static bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = math::kInfinity,
                        int layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    static bool raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = math::kInfinity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    static bool raycast(const Ray& ray, float maxDistance = math::kInfinity, int layerMask = kAllLayers,
                        QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = math::kInfinity,
                                              int layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    static void syncTransforms();
};

// Adds the physics component classes to the component registry; safe to call more than once.
void registerPhysicsComponents();

} // namespace engine
