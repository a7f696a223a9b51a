#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Spawns its template for every member of the room when created, somewhere within 3 metres of
// itself across the x-y plane.
class QuickInstantiate : public engine::Component {
    ENGINE_COMPONENT(QuickInstantiate)
public:
    engine::Ref<engine::Node> _prefab;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
};

} // namespace avicle
