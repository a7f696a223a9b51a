/*
 * Ties a collider to the physics world: enabling adds it, disabling or destroying removes it, and
 * a written field queues it to be taken in again. The world sets entry_ while the collider is in
 * it. worldShape places the shape and leaves its measurements to the subclass's fillShape.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>
#include <string>

namespace engine {

void Collider::reflect(Reflector& r) {
    r.copyFieldByField();
    r.field("isTrigger", isTrigger_);
    r.field("center", center_);
    // Scripts, copies and the inspector write fields through here, this class's and its
    // subclass's alike.
    fieldsChanged();
}

void Collider::setIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    fieldsChanged();
}

void Collider::setCenter(const glm::vec3& center) {
    center_ = center;
    fieldsChanged();
}

void Collider::fieldsChanged() {
    // Outside the world there is nobody to tell: adding the collider reads its fields afresh.
    if (!entry_) return;
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->colliderChanged(*this);
}

void Collider::OnEnable() {
    engine().module<PhysicsWorld>().addCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->removeCollider(*this);
}

void Collider::OnDestroy() {
    // Harmless after an earlier OnDisable, as removeCollider returns when entry_ is null.
    OnDisable();
}

Rigidbody* Collider::attachedRigidbody() const {
    // In the world this is the body the collider was last attached to; outside it the node's
    // ancestors are searched.
    if (entry_) return entry_->body ? entry_->body->rb : nullptr;
    return node().getComponentInParent<Rigidbody>();
}

WorldShape Collider::worldShape() const {
    WorldShape s;
    const Node& n = node();
    s.center = n.transformPoint(center_);
    s.rotation = n.rotation();
    // The scale's sign is dropped, so a mirrored node still has a positive size.
    fillShape(s, glm::abs(n.lossyScale()));
    s.valid = s.valid && detail::finite(s.center) && detail::finite(s.rotation);
    if (!s.valid && !reportedBadSize_) {
        engine().log().write(LogLevel::Error,
                             std::string(className()) + " on '" + n.name() +
                                 "' has no usable size (zero, negative or not finite); it is "
                                 "left out of physics until it has one");
    }
    // Cleared by a usable shape, so a size that goes bad again is reported again.
    reportedBadSize_ = !s.valid;
    return s;
}

Bounds Collider::bounds() const {
    return detail::shapeBounds(worldShape());
}

} // namespace engine
