#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider;
class Node;
class Rigidbody;

// One point where two colliders touch, seen from the collider that receives the report.
struct ContactPoint {
    // On the surface of the other collider.
    glm::vec3 point{0.0f};
    // Out of the other collider's surface, towards this one.
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // Negative while the two overlap.
    float separation = 0.0f;
};

// A contact report as the receiving collider sees it. The pointers are valid during the
// callback only.
struct Collision {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The node that moves: the other body's node, or the other collider's own node.
    Node* node = nullptr;
    // The other side's velocity minus this side's, as they met (before the step resolved it).
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& getContact(int i) const { return contacts.at(static_cast<std::size_t>(i)); }
};

} // namespace engine
