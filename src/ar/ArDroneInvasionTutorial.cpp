/*
 * Leads the player through a chain of steps, each of which sets the panel and binds the next and
 * close buttons to the step that follows. Step3 drops a landing marker and arms the distance
 * check; Update then waits for the ship to come near, stops it and shows the aiming page. Step4
 * clears the screen for shooting, and ArTarget calls Step5 on a kill. Step6 starts the mission and
 * destroys this node.
 */
#include "ar/ArDroneInvasionTutorial.h"

#include "ar/AREnemy.h"
#include "ar/ArEnemyBornPos.h"
#include "ar/ArMissionManager.h"
#include "ar/ObjectSpawner.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ArDroneInvasionTutorial::reflect(Reflector& r) {
    r.ref("pannel", pannel);
    r.ref("tittleText", tittleText);
    r.ref("bodyText", bodyText);
    r.ref("nextBtn", nextBtn);
    r.ref("closeBtn", closeBtn);
    r.ref("skipButton", skipButton);
    r.ref("miniMap", miniMap);
    r.ref("bornPosition", bornPosition);
    r.ref("enemyship", enemyship);
    r.ref("drone", drone);
    r.ref("objectSpawner", objectSpawner);
    r.ref("missionManager", missionManager);
    r.field("canCheckDistance", canCheckDistance);
    // The buttons are bound to the steps by these names, so they must match the strings given to
    // rebind.
    r.method("Step1", &ArDroneInvasionTutorial::Step1);
    r.method("Step2", &ArDroneInvasionTutorial::Step2);
    r.method("Step3", &ArDroneInvasionTutorial::Step3);
    r.method("Step4", &ArDroneInvasionTutorial::Step4);
    r.method("Step5", &ArDroneInvasionTutorial::Step5);
    r.method("Step6", &ArDroneInvasionTutorial::Step6);
}

void ArDroneInvasionTutorial::Start() {
    if (pannel) pannel->setActive(true);
    objectSpawner = engine().findObjectOfType<ObjectSpawner>();
    drone = engine().findWithTag("Player");
}

void ArDroneInvasionTutorial::page(const char* title, const char* body) {
    if (tittleText) tittleText->setText(title);
    if (bodyText) bodyText->setText(body);
}

// Replaces this component's own calls on both buttons and leaves calls to other targets alone. An
// empty step only removes, so a press then runs no step.
void ArDroneInvasionTutorial::rebind(const std::string& step) {
    for (const Ref<Button>& b : {nextBtn, closeBtn}) {
        if (!b) continue;
        auto& calls = b->onClick.persistentCalls;
        // The old calls go first, or one press would run the previous step as well as the new one.
        calls.erase(std::remove_if(calls.begin(), calls.end(),
                                   [this](const PersistentCall& c) { return c.target.get() == this; }),
                    calls.end());
        if (!step.empty()) b->onClick.addPersistent(this, step);
    }
}

// Looking at nextBtn is enough, since rebind gives closeBtn the same step.
std::string ArDroneInvasionTutorial::boundStep() const {
    if (!nextBtn) return "";
    for (const PersistentCall& c : nextBtn->onClick.persistentCalls)
        if (c.target.get() == this) return c.method;
    return "";
}

void ArDroneInvasionTutorial::Step1() {
    if (skipButton) skipButton->node().setActive(false);
    if (miniMap) Tween::scale(*miniMap, 1.1f, 1.0f).setLoops(-1, LoopType::Yoyo);
    page("Map", "In the top right corner of screen is Map which shows location of enemy.");
    rebind("Step2");
}

void ArDroneInvasionTutorial::Step2() {
    // Ends the endless pulse that Step1 put on the mini-map.
    Tween::killAll();
    page("Find Enemy", "Press next button and find Enemy Landing position.");
    rebind("Step3");
}

void ArDroneInvasionTutorial::Step3() {
    // The marker becomes a child of this node, and the ship that replaces it takes the same
    // parent. The result is null when there is no drone or template, and then no wait time is set.
    if (ArEnemyBornPos* marker = dropMarker(bornPosition.get(), &node())) marker->waitTime = kTutorialWaitTime;
    if (pannel) pannel->setActive(false);
    // The ship does not exist yet; Update returns early until the marker's routine fills in
    // enemyship.
    canCheckDistance = true;
    rebind("");
}

void ArDroneInvasionTutorial::Update() {
    if (!canCheckDistance || !enemyship || !drone) return;
    // Height counts in this distance too. At exactly 4 the ship flies on; at 3.9 it is stopped.
    if (glm::distance(drone->position(), enemyship->position()) >= kTutorialStopDistance) return;
    if (auto* ship = enemyship->getComponent<AREnemy>()) ship->canMove = false;
    // Disarms the check so that the aiming page comes up once.
    canCheckDistance = false;
    if (pannel) pannel->setActive(true);
    // The marker on the drone pulses to show what to aim with.
    if (drone->childCount() > 2 && drone->child(2)->childCount() > 0)
        Tween::scale(*drone->child(2)->child(0), 0.15f, 1.0f).setLoops(-1, LoopType::Yoyo);
    page("Target", "Rotate and move Drone infront of enemy and press Fire Button");
    rebind("Step4");
}

// No button leads on from here: the next step comes from ArTarget::TakeDamage when a target's
// health runs out.
void ArDroneInvasionTutorial::Step4() {
    if (pannel) pannel->setActive(false);
    rebind("");
}

void ArDroneInvasionTutorial::Step5() {
    if (pannel) pannel->setActive(true);
    if (nextBtn)
        if (Node* caption = nextBtn->node().find("Text"))
            if (auto* t = caption->getComponent<Text>()) t->setText("Start");
    page("Welldone Avicle", "You have passed tutorial. Press Start button to go into mission");
    rebind("Step6");
}

void ArDroneInvasionTutorial::Step6() {
    if (pannel) pannel->setActive(false);
    rebind("");
    if (!missionManager) missionManager = ArMissionManager::Instance();
    if (missionManager) {
        // ObjectSpawner::Awake switched this node off, so it is switched on before CreateEnemy
        // starts the landing routine.
        missionManager->node().setActive(true);
        missionManager->CreateEnemy();
    }
    // With this node gone, later kills find no tutorial and do not bring Step5 back.
    engine::destroy(&node());
}

} // namespace avicle
