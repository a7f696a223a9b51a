#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace avicle {

class DroneCamera;
class SelectionManager;
class TrackManager;

// The race scene's spawner: puts the local player's chosen drone into the race for everybody,
// and switches the race on when the match starts.
class NetworkInstantiate : public engine::Component {
    ENGINE_COMPONENT(NetworkInstantiate)
public:
    engine::Ref<engine::Node> _prefab;
    // The networked drones in the chooser's order.
    std::vector<engine::Ref<engine::Node>> _prefabsList;
    engine::Ref<TrackManager> trackManager;
    engine::Ref<engine::Node> color;
    engine::Ref<engine::Node> touchControls;
    engine::Ref<engine::Node> topBar;
    engine::Ref<engine::Node> StartScreen;
    engine::Ref<engine::Node> InstantiatedObj;
    engine::Ref<SelectionManager> selectionManager;
    // The chase camera, which follows the spawned drone.
    engine::Ref<DroneCamera> droneCamera;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    void StartMatch();
};

} // namespace avicle
