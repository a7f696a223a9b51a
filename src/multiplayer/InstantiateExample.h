#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Spawns its template for every member of the room when created, exactly where it stands.
class InstantiateExample : public engine::Component {
    ENGINE_COMPONENT(InstantiateExample)
public:
    engine::Ref<engine::Node> _prefab;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
};

} // namespace avicle
