/*
 * Carries out the race scene's button actions, which are reached by the names registered in
 * reflect(). Scene changes go through SceneManager, leaderboards through GameServices, and
 * recolouring through the DroneColorChange on the drone that the camera script reports as flown.
 */
#include "racing/DroneRaceManager.h"

#include "flight/CameraScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/services/GameServices.h"
#include "racing/DroneColorChange.h"
#include "racing/LeaderboardIds.h"

namespace avicle {

using namespace engine;

void DroneRaceManager::reflect(Reflector& r) {
    r.field("sceneN", sceneN);
    r.ref("droneCamera", droneCamera);
    r.method("SceneOpen", &DroneRaceManager::SceneOpen);
    r.method("SceneOpen1", &DroneRaceManager::SceneOpen1);
    r.method("ChangeDroneColor", &DroneRaceManager::ChangeDroneColor);
    r.method("ShowIndoorLeaderBoard", &DroneRaceManager::ShowIndoorLeaderBoard);
    r.method("ShowMoonLeaderBoard", &DroneRaceManager::ShowMoonLeaderBoard);
    r.method("ShowCityLeaderBoard", &DroneRaceManager::ShowCityLeaderBoard);
}

void DroneRaceManager::Awake() {
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
}

void DroneRaceManager::Start() {
    // Replaces whatever value the field was given, so SceneOpen() reloads the scene that was
    // active at the start.
    sceneN = engine().activeSceneName();
}

void DroneRaceManager::SceneOpen() {
    SceneManager::loadScene(sceneN);
}

void DroneRaceManager::SceneOpen1(std::string Name) {
    // The lesson carrier belongs to the lessons; leaving for a race ends it.
    Component* messenger = nullptr;
    // Returning false ends the walk at the first node with a Messenger, so later nodes cannot
    // overwrite the result. The node is destroyed after the walk, not while the nodes are being
    // visited.
    engine().forEachNode([&](Node& n) {
        messenger = n.getComponentByName("Messenger");
        return messenger == nullptr;
    });
    if (messenger) engine::destroy(&messenger->node());
    SceneManager::loadScene(Name);
}

// Can be null: without a camera, or when the camera has no drone to offer.
Node* DroneRaceManager::flownDrone() const {
    if (!droneCamera) return nullptr;
    // After the player chose a drone, the one shown first is not necessarily the one flown.
    if (droneCamera->pickedMyDrone && droneCamera->ourDrone) return droneCamera->ourDrone;
    return droneCamera->activeDrone;
}

// Does nothing without a flown drone or when that node has no DroneColorChange.
void DroneRaceManager::ChangeDroneColor(std::string material) {
    Node* drone = flownDrone();
    auto* colors = drone ? drone->getComponent<DroneColorChange>() : nullptr;
    if (colors) colors->ChangeColor(droneMaterial(material));
}

// The scenes' buttons are bound to this crossed pairing, so changing it here means rebinding them
// as well.
void DroneRaceManager::ShowIndoorLeaderBoard() {
    GameServices::showLeaderboard(LeaderboardNames::MoonRace);
}

void DroneRaceManager::ShowMoonLeaderBoard() {
    GameServices::showLeaderboard(LeaderboardNames::IndoorRace);
}

void DroneRaceManager::ShowCityLeaderBoard() {
    GameServices::showLeaderboard(LeaderboardNames::CityRace);
}

} // namespace avicle
