#pragma once

#include "platform/core/Component.h"

#include <string>

namespace avicle {

class CameraScript;

// The race scene's buttons: restart, leave for another scene, recolour the flown drone, and the
// three race leaderboards.
class DroneRaceManager : public engine::Component {
    ENGINE_COMPONENT(DroneRaceManager)
public:
    std::string sceneN;
    engine::Ref<CameraScript> droneCamera;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    void SceneOpen();
    void SceneOpen1(std::string Name);
    // The material by its registered path ("Materials/DroneRed").
    void ChangeDroneColor(std::string material);
    // The names cross over: the indoor button opens the Moon board and the Moon button the
    // indoor board; each race scene binds the one that opens its own board.
    void ShowIndoorLeaderBoard();
    void ShowMoonLeaderBoard();
    void ShowCityLeaderBoard();

    // The drone being flown: the one the camera picked, else the one it shows first.
    engine::Node* flownDrone() const;
};

} // namespace avicle
