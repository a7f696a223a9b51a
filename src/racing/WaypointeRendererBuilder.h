#pragma once

#include "platform/core/Component.h"

namespace avicle {

class TrackManager;
class WaypointRenderer;

// Keeps the guide line and the gates' lights and sounds in step with the track while it runs:
// every frame it finds the anchors again, redraws the line and pushes the light range and the
// sound volume to every gate. It cannot be switched off.
class WaypointeRendererBuilder : public engine::Component {
    ENGINE_COMPONENT(WaypointeRendererBuilder)
public:
    engine::Ref<WaypointRenderer> waypointRenderer;
    engine::Ref<TrackManager> trackManager;

    void reflect(engine::Reflector& r) override;
    void Update() override;
    void OnDisable() override;
};

} // namespace avicle
