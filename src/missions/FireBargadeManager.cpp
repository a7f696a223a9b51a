/*
 * Runs one fire mission, chosen by the level number kept in Settings. Start turns that number into
 * a house, wakes its fire and marker, and shows the hint or briefing; Update runs the countdown on
 * timed levels and tells the house's FireExtingusher when it ends. The FireExtingusher answers
 * with Timeroff once the fire is out, and with hideLevelHud on either ending. ChangeLevel stores
 * the following level before loading the scene, where Start reads it back.
 */
#include "missions/FireBargadeManager.h"

#include "missions/FireExtingusher.h"
#include "missions/MapCanvasController.h"
#include "missions/MapMarker.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"
#include "racing/TimeText.h"

namespace avicle {

using namespace engine;

void FireBargadeManager::reflect(Reflector& r) {
    r.field("timer", timer);
    r.field("fireLevel", fireLevel);
    r.field("HouseOnFireList", HouseOnFireList);
    r.ref("mapMarker", mapMarker);
    r.ref("fireExtingusher", fireExtingusher);
    r.ref("tutorial", tutorial);
    r.ref("briefingMessage", briefingMessage);
    r.ref("timerText", timerText);
    r.ref("menuButton", menuButton);
    r.field("missionTimeInSecs", missionTimeInSecs);
    r.field("istimerOn", istimerOn);
    r.field("timesUp", timesUp);
    r.field("sceneName", sceneName);
    r.method("SaveLevel", &FireBargadeManager::SaveLevel);
    r.method("ChangeLevel", &FireBargadeManager::ChangeLevel);
    r.method("Timeroff", &FireBargadeManager::Timeroff);
}

// fireLevel has to be settled before the house's fire is enabled, because
// FireExtingusher::OnEnable copies it into currentLevel. With an empty house list the level
// becomes 0, no house is found, and Start ends with an error.
void FireBargadeManager::Start() {
    sceneName = engine().activeSceneName();
    fireLevel = LoadLevel();
    // A stored level the scene has no house for plays the first one.
    if (fireLevel < 0 || fireLevel >= static_cast<int>(HouseOnFireList.size())) fireLevel = 0;
    Node* house = fireLevel < static_cast<int>(HouseOnFireList.size())
                      ? HouseOnFireList[static_cast<std::size_t>(fireLevel)].get()
                      : nullptr;
    if (!house) {
        Debug::logError("FireBargadeManager has no house for level " + std::to_string(fireLevel));
        return;
    }
    if (house->childCount() > 0) house->child(0)->setActive(true);
    mapMarker = house->getComponent<MapMarker>();
    fireExtingusher = house->getComponent<FireExtingusher>();
    if (mapMarker) mapMarker->isActive = true;
    if (fireExtingusher) fireExtingusher->setEnabled(true);

    if (fireLevel == 0) {
        if (tutorial && tutorial->childCount() > 0) tutorial->child(0)->setActive(true);
        Node* holder = tutorial && tutorial->parent() ? tutorial->parent()->parent() : nullptr;
        if (auto* animator = holder ? holder->getComponent<Animator>() : nullptr) animator->play("MiniMap");
    } else if (briefingMessage) {
        briefingMessage->setActive(true);
    }
    // The timed levels are the ones failureView has a camera position for. Their limit comes from
    // the house's own TimerSec.
    if (fireLevel >= 5) {
        if (timerText) timerText->node().setActive(true);
        istimerOn = true;
        if (fireExtingusher) missionTimeInSecs = static_cast<float>(fireExtingusher->TimerSec);
    }
}

// timer counts up while the text shows the rest: with a limit of 60 and timer at 45, it shows 15.
// timesUp latches at zero, so TimesUpFun is called once.
void FireBargadeManager::Update() {
    if (!istimerOn || timesUp) return;
    timer += Time::deltaTime();
    if (timerText) timerText->setText(fixedText(missionTimeInSecs - timer, 0));
    if (missionTimeInSecs - timer > 0.0f) return;
    timesUp = true;
    if (fireExtingusher) fireExtingusher->TimesUpFun();
    if (timerText) {
        timerText->setText("0");
        if (auto* tick = timerText->getComponent<AudioSource>()) tick->stop();
    }
}

int FireBargadeManager::LoadLevel() {
    if (!Settings::hasKey("level")) Settings::setInt("level", 0);
    return Settings::getInt("level");
}

void FireBargadeManager::SaveLevel() {
    Settings::setInt("level", fireLevel);
}

// Counts from the stored level, not from fireLevel: a stored 7 gives 8, and a stored 8 gives 9,
// which reaches kLevels and wraps to 0. SaveLevel writes fireLevel, so the assignment comes first.
void FireBargadeManager::ChangeLevel() {
    const int next = Settings::getInt("level") + 1;
    fireLevel = next >= kLevels ? 0 : next;
    SaveLevel();
    SceneManager::loadScene("CityScene");
}

// Clearing istimerOn makes Update return early, so the countdown cannot expire after the fire is
// out.
void FireBargadeManager::Timeroff() {
    istimerOn = false;
    if (timerText) timerText->node().setActive(false);
}

void FireBargadeManager::hideLevelHud() {
    if (tutorial && tutorial->childCount() > 0) tutorial->child(0)->setActive(false);
    if (briefingMessage) briefingMessage->setActive(false);
    if (auto* map = engine().findObjectOfType<MapCanvasController>()) map->node().setActive(false);
}

} // namespace avicle
