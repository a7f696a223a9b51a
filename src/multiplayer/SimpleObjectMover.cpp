#include "multiplayer/SimpleObjectMover.h"

#include "platform/core/Node.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace avicle {

using namespace engine;

void SimpleObjectMover::reflect(Reflector& r) {
    Component::reflect(r);
    r.field("_moveSpeed", _moveSpeed);
    r.ref("_animator", _animator);
    r.method("UpdateAnimationBool", &SimpleObjectMover::UpdateAnimationBool);
}

void SimpleObjectMover::Awake() {
    view_ = getComponent<NetworkView>();
}

void SimpleObjectMover::Update() {
    if (!view_ || !view_->isMine() || _moveSpeed == 0.0f) return;
    const float h = Input::getAxisRaw("Horizontal");
    const float v = Input::getAxisRaw("Vertical");
    node().setPosition(node().position() + glm::vec3(h * _moveSpeed, v * _moveSpeed, 0.0f));
}

void SimpleObjectMover::OnSerializeView(NetworkStream& stream, const NetMessageInfo&) {
    if (stream.isWriting()) {
        stream.sendNext(node().position());
        stream.sendNext(node().rotation());
        return;
    }
    // Another member flies it: physics here must not pull it away between updates. Its pose
    // arrives in jumps (a lagging member's can be metres long): each one is a teleport, or the
    // body would ram the drones it lands beside with the speed of the jump.
    const glm::vec3 position = stream.receiveVector3();
    const glm::quat rotation = stream.receiveQuaternion();
    if (auto* body = getComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->setPosition(position);
        body->setRotation(rotation);
        return;
    }
    node().setPosition(position);
    node().setRotation(rotation);
}

void SimpleObjectMover::UpdateAnimationBool(bool value) {
    if (_animator) _animator->setBool("Moving", value);
}

} // namespace avicle
