#pragma once

#include "platform/core/Component.h"

namespace avicle {

// A button that drops one landing marker near the drone.
class ArEnemySpawner : public engine::Component {
    ENGINE_COMPONENT(ArEnemySpawner)
public:
    engine::Ref<engine::Node> bornPosition;

    void reflect(engine::Reflector& r) override;

    void SpawnButton();
};

} // namespace avicle
