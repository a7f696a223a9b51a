#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {
class Text;
}

namespace avicle {

// The delivery job cycle of "Residential": while online, offers come after random waits; an
// accepted job puts the pick-up pad with its package at a random pick-up spot; the drop-off pad
// follows once the package is hooked; each hand-over counts and goes to the leaderboard.
class DeliveryManager : public engine::Component {
    ENGINE_COMPONENT(DeliveryManager)
public:
    std::vector<glm::vec3> DelvrLocationList;
    std::vector<glm::vec3> PickUpLocationList;
    // One package model per pick-up spot, by the same index.
    std::vector<engine::Ref<engine::Node>> DeliveryObjList;
    engine::Ref<engine::Node> dropOff;
    engine::Ref<engine::Node> pickUp;
    engine::Ref<engine::Node> jobAlert;
    std::int32_t delveriesDone = 0;
    engine::Ref<engine::Node> onlineToggle;
    bool isAlive = true;
    bool isOnline = true;
    bool onJob = false;
    engine::Ref<engine::Text> onlineToggleText;
    engine::Ref<engine::Text> DroneDeliveryScore;
    engine::Ref<engine::Text> DroneDeliveryScore2;
    std::string sceneName;
    // The corner's way back to the menu: the wrecked drone's panel brings a MENU button of its own.
    engine::Ref<engine::Node> menuButton;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;

    engine::Routine jobWait(int waitTime);
    void NewJobAlert();
    void Accept();
    void Reject();
    void PickUp();
    void DropOff();
    void OnlineBtn();
    void UpdateScore();
    void Restart();
    void ChangeScene(std::string sceneName);

private:
    // A wait for the next offer, of a whole number of seconds from `from` up to, not including,
    // `to`, drawn from the game's generator.
    void waitForOffer(int from, int to);
    void setMarker(engine::Node* pad, bool active);
};

} // namespace avicle
