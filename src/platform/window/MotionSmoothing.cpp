/*
 * Smooths the drawing of simulated bodies between physics steps without touching their nodes. Each
 * fixed step shifts a body's last pose to previous and records the new one; prepare() then turns
 * the two into one world-space correction per body for the current frame, and drawMatrix() applies
 * it. Corrections stay as prepare() left them, so it has to run in each frame before anything asks
 * for a matrix.
 */
#include "platform/window/MotionSmoothing.h"

#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/window/SceneIndex.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

// Scale is left out because it stays in the node's own localToWorld(), which the correction
// multiplies.
glm::mat4 poseMatrix(const glm::vec3& p, const glm::quat& q) {
    return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
}

} // namespace

void MotionSmoothing::onFixedStep() {
    for (auto it = tracks_.begin(); it != tracks_.end();)
        it = it->second.node ? std::next(it) : tracks_.erase(it);
    SceneIndex& index = engine_.module<SceneIndex>();
    index.refresh();
    for (Rigidbody* body : index.bodies()) {
        if (!body->isActiveAndEnabled() || body->isKinematic) continue;
        const Node& n = body->node();
        auto [it, added] = tracks_.try_emplace(&n);
        Track& t = it->second;
        // Poses are blended only if the track still refers to this very node; otherwise it starts
        // over, with no previous pose until the next step.
        if (added || t.node.get() != &n) {
            t = Track{};
            t.node = Ref<Node>(const_cast<Node*>(&n));
        } else {
            t.previous = t.current;
            t.hasPrevious = true;
        }
        t.current = {n.position(), n.rotation()};
    }
}

// With a step of 0.02, a frame at 1.015 after a step at 1.0 gives 0.75. Without a positive step it
// gives 1, the newest pose.
float MotionSmoothing::blend() const {
    const TimeState& time = engine_.time();
    if (!(time.fixedDeltaTime > 0.0)) return 1.0f;
    return static_cast<float>(std::clamp((time.time - time.fixedTime) / time.fixedDeltaTime, 0.0, 1.0));
}

void MotionSmoothing::prepare() {
    corrections_.clear();
    const float a = blend();
    for (const auto& [key, t] : tracks_) {
        const Node* n = t.node.get();
        if (!n || !t.hasPrevious) continue;
        // Moved since the step by something else: shown as it is.
        if (glm::any(glm::notEqual(n->position(), t.current.position)) || n->rotation() != t.current.rotation)
            continue;
        const glm::vec3 p = glm::mix(t.previous.position, t.current.position, a);
        const glm::quat q = glm::slerp(t.previous.rotation, t.current.rotation, a);
        // Takes the body back from its current pose and puts it at the blended one, so the same
        // matrix also carries its descendants rigidly along.
        corrections_[n] = poseMatrix(p, q) * glm::inverse(poseMatrix(t.current.position, t.current.rotation));
    }
}

glm::mat4 MotionSmoothing::drawMatrix(const Node& node) const {
    if (!corrections_.empty()) {
        // The nearest corrected ancestor, or the node itself, wins; corrections further up are not
        // added to it.
        for (const Node* n = &node; n; n = n->parent()) {
            if (auto it = corrections_.find(n); it != corrections_.end()) return it->second * node.localToWorld();
        }
    }
    return node.localToWorld();
}

} // namespace engine
