#include "multiplayer/NetworkInstantiate.h"

#include "flight/DroneCamera.h"
#include "multiplayer/MasterManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"
#include "racing/DroneColorChange.h"
#include "racing/SelectionManager.h"
#include "racing/TrackManager.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace avicle {

using namespace engine;

void NetworkInstantiate::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_prefab", _prefab);
    r.field("_prefabsList", _prefabsList);
    r.ref("trackManager", trackManager);
    r.ref("color", color);
    r.ref("touchControls", touchControls);
    r.ref("topBar", topBar);
    r.ref("StartScreen", StartScreen);
    r.ref("InstantiatedObj", InstantiatedObj);
    r.ref("selectionManager", selectionManager);
    r.ref("droneCamera", droneCamera);
    r.method("StartMatch", &NetworkInstantiate::StartMatch);
}

void NetworkInstantiate::Awake() {
    // The chooser of the scene before, kept across the load: its drone and colour, then it goes.
    // A player who chose twice has two: the newest counts and both go.
    if (auto choosers = engine().findObjectsOfType<SelectionManager>(true); !choosers.empty()) {
        for (std::size_t i = 0; i + 1 < choosers.size(); ++i)
            destroy(&choosers[i]->node());
        selectionManager = choosers.back();
        const int index = selectionManager->activeIndex;
        if (index >= 0 && index < static_cast<int>(_prefabsList.size())) _prefab = _prefabsList[index];
        if (auto colour = selectionManager->chosenMaterial(); colour && _prefab)
            if (auto* colours = _prefab->getComponent<DroneColorChange>()) colours->ChangeColor(colour);
        destroy(&selectionManager->node());
    }

    // A random point within 3 metres of the spawner, across the start line.
    const float angle = Random::range(0.0f, glm::two_pi<float>());
    const float radius = std::sqrt(Random::value());
    const glm::vec3 at = node().position() + glm::vec3(3.0f * radius * std::cos(angle), 3.0f * radius * std::sin(angle), 0.0f);
    const glm::quat rotation = node().rotation();
    if (Network::inRoom()) {
        InstantiatedObj = MasterManager::NetworkInstantiate(_prefab.get(), at, rotation);
    } else if (_prefab) {
        // Opened without a room (from a script or a tool): a drone of one's own to practise with.
        Debug::log("Not in a room: the race is flown alone");
        InstantiatedObj = &engine().instantiate(*_prefab, at, rotation);
    }
    if (InstantiatedObj && droneCamera) {
        droneCamera->ourDrone = InstantiatedObj;
        droneCamera->activeDrone = InstantiatedObj;
    }
}

void NetworkInstantiate::StartMatch() {
    if (trackManager) {
        trackManager->node().setActive(true);
        trackManager->startTimer();
    }
    if (color) color->setActive(false);
    if (touchControls) touchControls->setActive(true);
    if (topBar) topBar->setActive(false);
    if (StartScreen) StartScreen->setActive(false);
}

} // namespace avicle
