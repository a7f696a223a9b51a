#pragma once

#include "platform/core/Component.h"

namespace engine {
class Collider;
}

namespace avicle {

class WorkShopManager;

// The drone's drop zone: the new propeller dropped on it snaps into its place, and the job ends.
class WorkshopDroneScript : public engine::Component {
    ENGINE_COMPONENT(WorkshopDroneScript)
public:
    engine::Ref<WorkShopManager> workShopManager;

    void reflect(engine::Reflector& r) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Routine finish();
    bool fitted_ = false;
};

} // namespace avicle
