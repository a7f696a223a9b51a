/*
 * Tracks how much of a house fire is left and plays the ending that follows. Water hits lower
 * FireHealth in OnParticleCollision, and Update turns the remaining share into visible stages. At
 * the end of the health, Update sets isTaskComplete and starts the win chain: FadeToBlack, then
 * Wait, then FadeFromBlack. The losing chain starts outside, when the manager's countdown calls
 * TimesUpFun; that flies the camera to the house, and TimesUpFun2 finishes it unless
 * isTaskComplete was set during the flight. Both chains end on the same win screen nodes, which
 * TimesUpFun2 rewrites for a failure.
 */
#include "missions/FireExtingusher.h"

#include "flight/DroneCamera.h"
#include "missions/FireBargadeManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/Light.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

namespace {
// Gives null for a null parent or a missing index, so lookups can be chained and passed straight
// to show.
Node* childAt(Node* n, std::size_t i) {
    return n && n->childCount() > i ? n->child(i) : nullptr;
}
void show(Node* n, bool shown) {
    if (n) n->setActive(shown);
}
} // namespace

void FireExtingusher::reflect(Reflector& r) {
    r.field("FireHealth", FireHealth);
    r.field("InitialFireHealth", InitialFireHealth);
    r.field("TimerSec", TimerSec);
    r.field("currentLevel", currentLevel);
    r.ref("totalFire", totalFire);
    r.ref("FireFlames", FireFlames);
    r.ref("PointLight", PointLight);
    r.ref("smoke", smoke);
    r.ref("mainCamera", mainCamera);
    r.ref("waterDrone", waterDrone);
    r.ref("Controls", Controls);
    r.ref("uiCam", uiCam);
    r.ref("waterButton", waterButton);
    r.ref("winScreenUi", winScreenUi);
    r.field("fireWorkList", fireWorkList);
    r.ref("FireHealthSlider", FireHealthSlider);
    r.ref("blackScreen", blackScreen);
    r.field("isBlack", isBlack);
    r.field("isTaskComplete", isTaskComplete);
    r.ref("audioSource", audioSource);
    r.field("level5Pos", level5Pos);
    r.field("level6pos", level6pos);
    r.field("level7Pos", level7Pos);
    r.field("level8Pos", level8Pos);
    r.field("level5rot", level5rot);
    r.field("level6rot", level6rot);
    r.field("level7rot", level7rot);
    r.field("level8rot", level8rot);
    r.ref("fireBargadeManager", fireBargadeManager);
    r.method("TimesUpFun", &FireExtingusher::TimesUpFun);
    r.method("TimesUpFun2", &FireExtingusher::TimesUpFun2);
    r.method("FadeToBlack", &FireExtingusher::FadeToBlack);
    r.method("FadeFromBlack", &FireExtingusher::FadeFromBlack);
    r.method("ReloadScene", &FireExtingusher::ReloadScene);
}

// Finds the scene objects by tag, name and child position, so the order of children under the
// house matters: child 0 is the fire, and within it 0 is the smoke, 2 the flames, 4 the light and
// 5 the node shown on failure. The starting health is captured here as the base for the stages in
// Update. The manager's fireLevel must already be set.
void FireExtingusher::OnEnable() {
    mainCamera = engine().findWithTag("MainCamera");
    Node* slider = engine().findByName("FireHealthSlider", true);
    FireHealthSlider = slider ? slider->getComponent<Slider>() : nullptr;
    Node* black = engine().findByName("BlackImage", true);
    blackScreen = black ? black->getComponent<Image>() : nullptr;
    totalFire = childAt(&node(), 0);
    FireFlames = childAt(totalFire, 2);
    Node* glow = childAt(totalFire, 4);
    PointLight = glow ? glow->getComponent<Light>() : nullptr;
    Node* smokeNode = childAt(totalFire, 0);
    smoke = smokeNode ? smokeNode->getComponent<ParticleSystem>() : nullptr;
    InitialFireHealth = FireHealth;
    fireBargadeManager = engine().findObjectOfType<FireBargadeManager>(true);
    currentLevel = fireBargadeManager ? fireBargadeManager->fireLevel : 0;
    Debug::log("Fire level " + std::to_string(currentLevel));
}

// One particle hit costs one point of health. Hits from nodes not named "water", or while this
// component is disabled, are logged but cost nothing. The hitting node is remembered so that
// either ending can hide it.
void FireExtingusher::OnParticleCollision(Node& other) {
    Debug::log("Hit by " + other.name());
    if (other.name() != "water" || !enabled()) return;
    --FireHealth;
    if (FireHealthSlider) FireHealthSlider->setValue(static_cast<float>(FireHealth));
    waterDrone = &other;
}

// The stages are worked out from the remaining health on every frame. Starting from 500, the light
// goes dark at 400, the flames vanish and the smoke drops to 30 at 250, the smoke thins to 5 at
// 150, and the fire is out at 1.
void FireExtingusher::Update() {
    const double h = FireHealth;
    const double initial = InitialFireHealth;
    if (h <= 0.8 * initial && PointLight) PointLight->intensity = 0.0f;
    if (h <= 0.5 * initial) {
        show(FireFlames, false);
        if (smoke) smoke->emissionRate = 30.0f;
    }
    // Has to come after the half-way stage, which also applies at this health and would otherwise
    // set the rate back to 30.
    if (h <= 0.3 * initial && smoke) smoke->emissionRate = 5.0f;
    if (h <= 1.0) {
        show(totalFire, false);
        // The health stays low once the fire is out, so this branch is reached on later frames
        // too; isBlack keeps the fade and its routine from starting again.
        if (!isBlack) {
            isTaskComplete = true;
            FadeToBlack();
            isBlack = true;
        }
    }
}

// --- the win ---------------------------------------------------------------------------------

void FireExtingusher::FadeToBlack() {
    // The image is opaque black but begins with a cross-fade alpha of 0, so the tween can bring it
    // from invisible to full black in one second.
    if (blackScreen) {
        blackScreen->node().setActive(true);
        blackScreen->color = {0, 0, 0, 1};
        blackScreen->crossFadeAlpha(0.0f);
        Tween::crossFadeAlpha(*blackScreen, 1.0f, 1.0f, true);
    }
    // The countdown stops before the fade runs, so the level cannot be lost during the second that
    // Wait spends waiting.
    if (fireBargadeManager) fireBargadeManager->Timeroff();
    startRoutine(Wait());
}

// Waits out the one-second fade, so the swap from the game view to the win view happens behind the
// black image. The main camera goes off and uiCam comes on before FadeFromBlack uncovers the
// result.
Routine FireExtingusher::Wait() {
    co_await WaitForSeconds{1.0f};
    if (FireHealthSlider) FireHealthSlider->node().setActive(false);
    if (fireBargadeManager) {
        fireBargadeManager->hideLevelHud();
        show(fireBargadeManager->menuButton, false); // the win screen has its own MENU
    }
    show(waterDrone, false);
    show(mainCamera, false);
    show(waterButton, false);
    show(uiCam, true);
    FadeFromBlack();
    audioSource = node().addComponent<AudioSource>();
    audioSource->clip = fireWorkSound;
    audioSource->loop = true;
    audioSource->volume = 0.6f;
    audioSource->play();
    for (const Ref<Node>& firework : fireWorkList)
        show(firework, true);
}

// The reverse of FadeToBlack: the image starts at full cover and clears in 0.8 seconds, while the
// win screen is switched on and its animation started underneath.
void FireExtingusher::FadeFromBlack() {
    if (blackScreen) {
        blackScreen->color = {0, 0, 0, 1};
        blackScreen->crossFadeAlpha(1.0f);
        Tween::crossFadeAlpha(*blackScreen, 0.0f, 0.8f, true);
    }
    show(winScreenUi, true);
    playWinAnimation();
    show(Controls, false);
}

// The animator sits on the parent of the win screen, not on the screen itself. Both endings use
// it, and a missing parent or animator just means no animation.
void FireExtingusher::playWinAnimation() {
    Node* parent = winScreenUi ? winScreenUi->parent() : nullptr;
    if (auto* animator = parent ? parent->getComponent<Animator>() : nullptr) animator->play("FireExtingusherWinScreen");
}

// --- the failure -----------------------------------------------------------------------------

bool FireExtingusher::failureView(int level, glm::vec3& position, glm::vec3& rotation) const {
    // On a level outside 5 to 8 the two outputs are left untouched, so a caller must check the
    // result before reading them.
    switch (level) {
    case 5: position = level5Pos, rotation = level5rot; return true;
    case 6: position = level6pos, rotation = level6rot; return true;
    case 7: position = level7Pos, rotation = level7rot; return true;
    case 8: position = level8Pos, rotation = level8rot; return true;
    default: return false;
    }
}

// The follow script is switched off first, since it and the tweens would both be moving the
// camera. Without a camera or a view for the level, the sequence stops here and no failure screen
// appears.
void FireExtingusher::TimesUpFun() {
    show(waterDrone, false);
    show(waterButton, false);
    show(Controls, false);
    if (fireBargadeManager) fireBargadeManager->hideLevelHud();
    if (mainCamera)
        if (auto* follow = mainCamera->getComponent<DroneCamera>()) follow->setEnabled(false);
    glm::vec3 position, rotation;
    if (!mainCamera || !failureView(currentLevel, position, rotation)) return;
    Tween::move(*mainCamera, position, 2.0f);
    // The turn takes 2.1 seconds against 2.0 for the move, so hanging the next step on the turn
    // lets both finish. The Ref is tested because the component may be gone by then.
    Tween::rotate(*mainCamera, rotation, 2.1f).onComplete([self = Ref<FireExtingusher>(this)] {
        if (self) self->TimesUpFun2();
    });
}

void FireExtingusher::TimesUpFun2() {
    // The fire went out while the camera flew there: no failure.
    if (isTaskComplete) return;
    show(childAt(totalFire, 5), true);
    if (mainCamera) Tween::shakePosition(*mainCamera, 0.3f, 1.0f, 50, 90.0f, false, false);
    // The win screen is reused by child position: 0 is hidden, 1 is the title, and 2 is the button
    // that becomes Retry, with its caption as child 0.
    if (!winScreenUi) return;
    show(winScreenUi, true);
    if (Node* title = childAt(winScreenUi, 1))
        if (auto* t = title->getComponent<Text>()) t->setText("Mission Failed");
    Node* retry = childAt(winScreenUi, 2);
    if (Node* caption = childAt(retry, 0))
        if (auto* t = caption->getComponent<Text>()) t->setText("Retry");
    show(childAt(winScreenUi, 0), false);
    // Without the next-level button beside it, Retry stands alone in the middle.
    if (retry && hasRect(*retry)) setAnchoredPosition(*retry, {0.0f, anchoredPosition(*retry).y});
    if (auto* button = retry ? retry->getComponent<Button>() : nullptr) {
        // Both the persistent calls and the added listeners are dropped, so that pressing Retry
        // does nothing but reload the scene.
        button->onClick.persistentCalls.clear();
        button->onClick.removeAll();
        button->onClick.add(this, [self = Ref<FireExtingusher>(this)] {
            if (self) self->ReloadScene();
        });
    }
    playWinAnimation();
}

// The stored level is not changed here, so the manager's Start picks the same level again.
void FireExtingusher::ReloadScene() {
    SceneManager::loadScene("CityScene");
}

} // namespace avicle
