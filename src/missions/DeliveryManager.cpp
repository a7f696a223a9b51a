/*
 * Runs the cycle of delivery jobs through timed waits and two pads that are moved from spot to
 * spot. A wait ends by showing the job alert; Accept places the pick-up pad and its package, while
 * Reject starts a longer wait. DropOff places the second pad, and DropoffPannel closes the cycle
 * by raising delveriesDone, then calling NewJobAlert and UpdateScore. The flags isAlive and
 * isOnline decide whether an offer may appear, and other components change this state directly.
 */
#include "missions/DeliveryManager.h"

#include "missions/MapMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "racing/LeaderboardIds.h"

#include <string>

namespace avicle {

using namespace engine;

void DeliveryManager::reflect(Reflector& r) {
    r.field("DelvrLocationList", DelvrLocationList);
    r.field("PickUpLocationList", PickUpLocationList);
    r.field("DeliveryObjList", DeliveryObjList);
    r.ref("dropOff", dropOff);
    r.ref("pickUp", pickUp);
    r.ref("jobAlert", jobAlert);
    r.field("delveriesDone", delveriesDone);
    r.ref("onlineToggle", onlineToggle);
    r.field("isAlive", isAlive);
    r.field("isOnline", isOnline);
    r.field("onJob", onJob);
    r.ref("onlineToggleText", onlineToggleText);
    r.ref("DroneDeliveryScore", DroneDeliveryScore);
    r.ref("DroneDeliveryScore2", DroneDeliveryScore2);
    r.field("sceneName", sceneName);
    r.ref("menuButton", menuButton);
    r.method("NewJobAlert", &DeliveryManager::NewJobAlert);
    r.method("Accept", &DeliveryManager::Accept);
    r.method("Reject", &DeliveryManager::Reject);
    r.method("PickUp", &DeliveryManager::PickUp);
    r.method("DropOff", &DeliveryManager::DropOff);
    r.method("OnlineBtn", &DeliveryManager::OnlineBtn);
    r.method("UpdateScore", &DeliveryManager::UpdateScore);
    r.method("Restart", &DeliveryManager::Restart);
    r.method("ChangeScene", &DeliveryManager::ChangeScene);
}

void DeliveryManager::Awake() {
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
}

// Both pads stay hidden until a job needs them. The first offer comes after 5 to 19 whole seconds,
// since the upper bound is excluded.
void DeliveryManager::Start() {
    sceneName = engine().activeSceneName();
    if (dropOff) dropOff->setActive(false);
    if (pickUp) pickUp->setActive(false);
    if (isOnline) waitForOffer(5, 20);
}

void DeliveryManager::waitForOffer(int from, int to) {
    startRoutine(jobWait(Random::range(from, to)));
}

Routine DeliveryManager::jobWait(int waitTime) {
    // Set before the delay, so onJob covers the wait for an offer as well as the job itself.
    // DropoffPannel clears it at the hand-over.
    onJob = true;
    co_await WaitForSeconds{static_cast<float>(waitTime)};
    // The flags are read after the delay because the drone may have been wrecked or gone offline
    // in the meantime; in that case the wait ends without an offer.
    if (isAlive && isOnline && jobAlert) jobAlert->setActive(true);
}

void DeliveryManager::NewJobAlert() {
    if (isAlive && isOnline) waitForOffer(1, 20);
}

void DeliveryManager::Accept() {
    PickUp();
    // The toggle is hidden for the length of the job, so the player cannot go offline during it.
    // DropoffPannel shows it again after the hand-over if the drone is still alive.
    if (onlineToggle) onlineToggle->setActive(false);
}

// Turning an offer down costs time: the next wait is 50 to 99 seconds, against 1 to 19 after a
// finished delivery.
void DeliveryManager::Reject() {
    waitForOffer(50, 100);
}

// Does nothing for a null pad or one without a MapMarker.
void DeliveryManager::setMarker(Node* pad, bool active) {
    if (auto* marker = pad ? pad->getComponent<MapMarker>() : nullptr) marker->isActive = active;
}

void DeliveryManager::PickUp() {
    // Leaves before the draw when there are no spots, as an empty list has no valid index.
    if (!pickUp || PickUpLocationList.empty()) return;
    pickUp->setActive(true);
    setMarker(pickUp, true);
    // With three spots the draw gives 0, 1 or 2. The same index then selects the package, so both
    // lists must keep the same order. If the package list is shorter or its entry is null, the pad
    // still appears, but without a package.
    const int index = Random::range(0, static_cast<int>(PickUpLocationList.size()));
    const glm::vec3 spot = PickUpLocationList[static_cast<std::size_t>(index)];
    pickUp->setPosition(spot);
    // Each spot has its own package.
    if (index < static_cast<int>(DeliveryObjList.size()))
        if (Node* model = DeliveryObjList[static_cast<std::size_t>(index)])
            engine().instantiate(*model, spot, glm::quat(1, 0, 0, 0), pickUp);
}

void DeliveryManager::DropOff() {
    if (!dropOff || DelvrLocationList.empty()) return;
    dropOff->setActive(true);
    dropOff->setPosition(DelvrLocationList[static_cast<std::size_t>(
        Random::range(0, static_cast<int>(DelvrLocationList.size())))]);
    setMarker(dropOff, true);
}

void DeliveryManager::OnlineBtn() {
    isOnline = !isOnline;
    if (!isOnline) {
        onJob = false;
        if (onlineToggleText) {
            onlineToggleText->setText("Offline");
            onlineToggleText->color = {1, 0, 0, 1};
        }
        return;
    }
    if (onlineToggleText) {
        onlineToggleText->setText("Online");
        onlineToggleText->color = {0, 1, 0, 1};
    }
    if (!onJob) waitForOffer(5, 20);
}

void DeliveryManager::UpdateScore() {
    // The labels are updated first, so the player sees the new total even when the score cannot be
    // reported.
    if (DroneDeliveryScore) DroneDeliveryScore->setText(std::to_string(delveriesDone));
    if (DroneDeliveryScore2) DroneDeliveryScore2->setText("Total Deliveries: " + std::to_string(delveriesDone));
    // Tries to initialise the services once per call. If they are not ready straight afterwards,
    // this report is skipped; a later call sends the running total, which includes the deliveries
    // missed here.
    if (!GameServices::isInitialized()) {
        GameServices::initialize();
        if (!GameServices::isInitialized()) return;
    }
    GameServices::reportScore(delveriesDone, LeaderboardNames::ResidentialDelivery);
}

void DeliveryManager::Restart() {
    SceneManager::loadScene("Residential");
}

void DeliveryManager::ChangeScene(std::string name) {
    SceneManager::loadScene(name);
}

} // namespace avicle
