#pragma once

#include "platform/core/Component.h"

namespace engine {
class ARRaycastManager;
}

namespace avicle {

// Sits where the screen's centre meets a detected plane; its marker shows once a plane is found.
class PlacementIndicator : public engine::Component {
    ENGINE_COMPONENT(PlacementIndicator)
public:
    engine::Ref<engine::ARRaycastManager> rayManager;
    engine::Ref<engine::Node> visual;
    // The hint shown until the first plane is found.
    engine::Ref<engine::Node> moveToDetect;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    bool markerShown() const { return visual && visual->activeSelf(); }
};

} // namespace avicle
