#pragma once

#include "platform/core/Component.h"
#include "platform/net/NetworkView.h"

namespace engine {
class Animator;
}

namespace avicle {

// A networked object that its owner moves with the raw stick axes, and whose position and
// rotation stream to the other members. With no speed it only streams: the online drones carry
// one so that every member sees where they fly.
class SimpleObjectMover : public engine::Component, public engine::NetworkObservable {
    ENGINE_COMPONENT(SimpleObjectMover)
public:
    float _moveSpeed = 1.0f;
    engine::Ref<engine::Animator> _animator;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnSerializeView(engine::NetworkStream& stream, const engine::NetMessageInfo& info) override;

    void UpdateAnimationBool(bool value);

private:
    engine::Ref<engine::NetworkView> view_;
};

} // namespace avicle
