#pragma once

#include "EngineCore/ZR_TargetObject.h"

namespace avicle {

// A target object that can fire: a copy of its "Bullet" child is pushed forward.
class ZR_TargetObjectSpacecraft3D : public ZR_TargetObject {
    ENGINE_COMPONENT(ZR_TargetObjectSpacecraft3D)
public:
    engine::Ref<engine::Node> _bullet;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Shoot();
};

} // namespace avicle
