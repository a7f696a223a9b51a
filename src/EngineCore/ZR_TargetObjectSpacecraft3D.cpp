/*
 * Fires by copying a template bullet node, activating the copy, pushing it along this node's
 * forward direction and scheduling its destruction. Without a template, Shoot does nothing.
 */
#include "EngineCore/ZR_TargetObjectSpacecraft3D.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/Rigidbody.h"

namespace avicle {

using namespace engine;

void ZR_TargetObjectSpacecraft3D::reflect(Reflector& r) {
    r.ref("_bullet", _bullet);
    r.method("Shoot", &ZR_TargetObjectSpacecraft3D::Shoot);
}

void ZR_TargetObjectSpacecraft3D::Awake() {
    // A bullet set beforehand is kept; the lookup by name is only the fallback.
    if (!_bullet) _bullet = node().find("Bullet");
}

void ZR_TargetObjectSpacecraft3D::Shoot() {
    if (!_bullet) return;
    // The quaternion is the identity (w comes first), so the copy does not take over the
    // template's rotation.
    Node& shot = engine().instantiate(*_bullet, _bullet->position(), glm::quat(1, 0, 0, 0));
    shot.setActive(true);
    // A single push in the default (continuous) mode, over the next physics step.
    if (Rigidbody* body = shot.getComponent<Rigidbody>()) body->addForce(node().forward() * 1000.0f);
    engine().destroy(&shot, 1.0f);
}

} // namespace avicle
