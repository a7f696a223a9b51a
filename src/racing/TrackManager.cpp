/*
 * Runs a timed lap through this node's children, taken as gates in child order. Start lists them
 * and opens the gate at waypointCounter; PassedThroughThisPoint closes it, advances the counter
 * with wrap-around and opens the next. The same counter drives the clock: reaching 1 starts the
 * timer routine in offline play, and coming back to 0 calls finish, which stops it, fills in the
 * results and compares the lap with the best stored under the scene name. With a connection,
 * startTimer starts the clock instead.
 */
#include "racing/TrackManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Text.h"
#include "racing/LeaderboardIds.h"
#include "racing/MultiplayerLink.h"
#include "racing/TimeText.h"

#include <cmath>

namespace avicle {

using namespace engine;

// Static, so one list of listeners serves every TrackManager and outlives each of them.
Event<> TrackManager::onTrackManagerFinished;

namespace {

// Doubles as "no time yet" and as a time to beat: a first lap of 42.13 is below 999 and becomes
// the best with no special case.
constexpr float kNoBestTime = 999.0f;

// Looks at direct children only and returns the first match; a null parent gives null, so lookups
// can be chained.
Node* childNamed(const Node* parent, std::string_view name) {
    if (!parent) return nullptr;
    for (const auto& c : parent->children())
        if (!c->isDestroyed() && c->name() == name) return c.get();
    return nullptr;
}

void setText(Text* text, std::string value) {
    if (text) text->setText(std::move(value));
}

} // namespace

void TrackManager::reflect(Reflector& r) {
    r.ref("scoreBoard", scoreBoard);
    r.ref("confetti", confetti);
    r.ref("winScreen", winScreen);
    r.ref("Controls", Controls);
    r.field("waypointCounter", waypointCounter);
    r.field("waypointArray", waypointArray);
    r.field("sceneName", sceneName);
    r.field("inactiveWaypointColor", inactiveWaypointColor);
    r.field("nextWaypointColor", nextWaypointColor);
    r.field("activeWaypointColor", activeWaypointColor);
    r.field("lightRange", lightRange);
    r.field("waypointSound", waypointSound);
    r.field("bestLapTime", bestLapTime);
    r.field("lapTime", lapTime);
    r.field("myMethod", myMethod.id);
    r.ref("bestLapTime_UI", bestLapTime_UI);
    r.ref("lapTime_UI", lapTime_UI);
    r.ref("waypointTemplate", waypointTemplate);
    r.method("FindWayPoints", &TrackManager::FindWayPoints);
    r.method("DisableTriggers", &TrackManager::DisableTriggers);
    r.method("LapTimerMethod", &TrackManager::LapTimerMethod);
    r.method("startTimer", &TrackManager::startTimer);
    r.method("LightRangeUpdate", &TrackManager::LightRangeUpdate);
    r.method("WaypointSoundLevel", &TrackManager::WaypointSoundLevel);
    r.method("CreateWaypoint", &TrackManager::CreateWaypoint);
}

void TrackManager::Awake() {
    // The scene name is also the settings key of the best time and selects the leaderboard, so
    // renaming a scene starts a fresh best time.
    sceneName = engine().activeSceneName();
    // A scene without gates has no race.
    if (node().childCount() == 0) node().setActive(false);
}

void TrackManager::Start() {
    // The list must be filled first, because DisableTriggers walks it and then opens the current
    // gate.
    FindWayPoints();
    DisableTriggers();

    // A best time below one second cannot have been flown: it is cleared.
    if (Settings::hasKey(sceneName) && Settings::getFloat(sceneName, kNoBestTime) < 1.0f)
        Settings::setFloat(sceneName, kNoBestTime);

    if (Settings::hasKey(sceneName)) {
        const float best = Settings::getFloat(sceneName, kNoBestTime);
        if (bestLapTime_UI) bestLapTime_UI->setText(best == kNoBestTime ? "00.00 sec" : secondsText(best));
    } else {
        Settings::setFloat(sceneName, kNoBestTime);
        if (bestLapTime_UI) bestLapTime_UI->setText("0");
        Debug::log("FirstTimePlayed");
    }
    Debug::log("BEST ON START: " + plainNumber(storedBest()));
}

float TrackManager::storedBest() const {
    return Settings::getFloat(sceneName, kNoBestTime);
}

// --- gates -----------------------------------------------------------------------------------

void TrackManager::FindWayPoints() {
    // Emptying the list first allows repeated calls. Child order becomes flying order, since the
    // counter steps through this list by index.
    waypointArray.clear();
    for (const auto& c : node().children())
        if (!c->isDestroyed()) waypointArray.emplace_back(c.get());
}

// Closes every gate before opening the current one, so no detector left on in the scene can stay
// live out of turn.
void TrackManager::DisableTriggers() {
    for (const Ref<Node>& w : waypointArray)
        if (Node* detector = childNamed(w, "Detector")) detector->setActive(false);
    ActivateNextWayPoint();
}

// Gives one gate its colour and switches its detector. Parts are found by child name, and a
// missing part or an index out of range is passed over silently, so renaming "Detector",
// "NeonPipes" or "lights" in a scene disables that part without an error. Gates that share a pipe
// material change colour together.
void TrackManager::paintWaypoint(int index, const glm::vec4& color, bool detectorOn) {
    if (index < 0 || index >= static_cast<int>(waypointArray.size())) return;
    Node* waypoint = waypointArray[static_cast<std::size_t>(index)];
    if (!waypoint) return;
    if (Node* detector = childNamed(waypoint, "Detector")) detector->setActive(detectorOn);
    if (Node* pipes = childNamed(waypoint, "NeonPipes")) {
        auto* renderer = pipes->getComponent<MeshRenderer>();
        // The gate's pipes share their first material, so the whole frame lights up.
        if (std::shared_ptr<Material> m = renderer ? renderer->sharedMaterial() : nullptr) {
            m->setColor("_Color", color);
            m->setColor("_EmissionColor", color);
        }
    }
    if (Node* lights = childNamed(waypoint, "lights"))
        for (const auto& l : lights->children())
            if (auto* light = l->getComponent<Light>()) light->color = color;
}

void TrackManager::ActivateNextWayPoint() {
    paintWaypoint(waypointCounter, activeWaypointColor, true);
    ActivateSecondNextWayPoint();
}

void TrackManager::ActivateSecondNextWayPoint() {
    const int count = static_cast<int>(waypointArray.size());
    // The gate after the last is the first: with 5 gates and the counter at 4, 4 + 1 equals the
    // count and gives 0.
    const int second = waypointCounter + 1 == count ? 0 : waypointCounter + 1;
    paintWaypoint(second, nextWaypointColor, false);
}

void TrackManager::DeactivateCurrentWayPoint() {
    paintWaypoint(waypointCounter, inactiveWaypointColor, false);
}

// The order matters: the old gate is closed while the counter still points to it, the timer then
// reads the advanced counter, and the new gate is opened last. The node argument is not used; the
// counter alone decides which gate was passed.
void TrackManager::PassedThroughThisPoint(Node*) {
    DeactivateCurrentWayPoint();
    waypointCounter = waypointCounter + 1 == static_cast<int>(waypointArray.size()) ? 0 : waypointCounter + 1;
    LapTimerMethod();
    ActivateNextWayPoint();
}

// --- timing ----------------------------------------------------------------------------------

void TrackManager::LapTimerMethod() {
    // The counter has already moved on, so 1 means the first gate was just passed and 0 the last.
    // With 3 gates a lap runs 0 to 1 (start), 1 to 2 (nothing), 2 to 0 (finish).
    if (waypointCounter == 1) {
        // In a networked race the match start runs the timer already.
        if (!MultiplayerLink::connected()) myMethod = startRoutine(TrackLapTime());
    } else if (waypointCounter == 0) {
        finish();
    }
}

void TrackManager::finish() {
    if (Controls) Controls->setActive(false);
    if (confetti) confetti->setActive(true);
    for (Text* t : {bestLapTime_UI.get(), lapTime_UI.get()})
        if (t && t->node().parent()) t->node().parent()->setActive(false);

    // Listeners run before this lap is compared with the stored best, so during the event the
    // settings still hold the earlier one.
    if (onTrackManagerFinished.count() > 0) onTrackManagerFinished.invoke();

    // The timer loop has no end of its own; left running, it would go on raising lapTime behind
    // the results.
    stopRoutine(myMethod);
    myMethod = {};
    startRoutine(WinScreenPopUp());

    setText(winScreenText(8), secondsText(lapTime));
    Debug::log("LAPTIME: " + plainNumber(lapTime));
    Debug::log("BESTTIME: " + plainNumber(storedBest()));

    // A lap equal to the best does not count as a new one.
    if (lapTime < storedBest()) {
        bestLapTime = lapTime;
        // Without the on-screen best the time counts for this run only.
        if (bestLapTime_UI) {
            Settings::setFloat(sceneName, lapTime);
            setBestTexts(lapTime);
        }
    }

    const std::string board = leaderboardOf(sceneName);
    // Scenes without a board give an empty name and report nothing. The score is whole seconds
    // with the fraction dropped: 42.9 goes out as 42.
    if (!board.empty() && GameServices::isInitialized())
        GameServices::reportScore(static_cast<std::int64_t>(std::trunc(bestLapTime)), board);

    // Read again after the possible save, so a record lap shows its own time here and a slower lap
    // shows the older best.
    setText(winScreenText(7), secondsText(storedBest()));

    if (MultiplayerLink::connected()) {
        MultiplayerLink::reportLapTime(lapTime);
        if (scoreBoard) scoreBoard->setActive(true);
    }
}

void TrackManager::setBestTexts(float best) {
    setText(bestLapTime_UI, secondsText(best));
    setText(winScreenText(7), secondsText(best));
}

// Rows are addressed by position: finish uses child 7 for the best time and child 8 for this lap,
// and the text sits on the row's second child. Reordering the win screen breaks this; a missing
// row gives null, which setText ignores.
Text* TrackManager::winScreenText(int child) const {
    if (!winScreen || static_cast<int>(winScreen->childCount()) <= child) return nullptr;
    Node* row = winScreen->child(static_cast<std::size_t>(child));
    if (!row || row->childCount() < 2) return nullptr;
    return row->child(1)->getComponent<Text>();
}

void TrackManager::startTimer() {
    // The opposite condition to the one in LapTimerMethod, so that the match start and the first
    // gate do not both start a timer.
    if (MultiplayerLink::connected()) myMethod = startRoutine(TrackLapTime());
}

Routine TrackManager::TrackLapTime() {
    // Each run starts from zero, then adds the frame time once per frame.
    lapTime = 0.0f;
    while (true) {
        co_await EndOfFrame{};
        lapTime += Time::deltaTime();
        if (lapTime_UI) lapTime_UI->setText(secondsText(lapTime));
    }
}

Routine TrackManager::WinScreenPopUp() {
    // finish has already written the texts by now, so the screen opens filled in.
    co_await WaitForSeconds{2.0f};
    if (winScreen) winScreen->setActive(true);
}

std::string TrackManager::leaderboardOf(const std::string& scene) {
    // Scene names must match exactly, including case and the space in "Scene day".
    if (scene == "moonScene") return std::string(LeaderboardNames::MoonRace);
    if (scene == "DroneRace3D") return std::string(LeaderboardNames::IndoorRace);
    if (scene == "Scene day") return std::string(LeaderboardNames::CityRace);
    return {};
}

// --- tuning ----------------------------------------------------------------------------------

void TrackManager::LightRangeUpdate() {
    // Works on the gates as last listed; one added since is reached only after FindWayPoints runs
    // again. The same holds for WaypointSoundLevel.
    for (const Ref<Node>& w : waypointArray)
        if (Node* lights = childNamed(w, "lights"))
            for (const auto& l : lights->children())
                if (auto* light = l->getComponent<Light>()) light->range = lightRange;
}

void TrackManager::WaypointSoundLevel() {
    for (const Ref<Node>& w : waypointArray)
        if (Node* sound = childNamed(w, "sound"))
            if (auto* source = sound->getComponent<AudioSource>()) source->volume = waypointSound;
}

// The copy becomes a child of the track but joins waypointArray only at the next FindWayPoints.
// Without a template it logs an error and returns null.
Node* TrackManager::CreateWaypoint() {
    if (!waypointTemplate) {
        Debug::logError("TrackManager has no waypoint template to copy");
        return nullptr;
    }
    Node& w = engine().instantiate(*waypointTemplate, &node());
    // glm::quat takes w first, so this is no rotation; with the next two lines the copy starts at
    // the track's origin, whatever pose the template had.
    w.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    w.setLocalScale(glm::vec3(1.0f));
    w.setLocalPosition(glm::vec3(0.0f));
    // A copy lights up on its own: its pipes get a material of their own, shared among them.
    if (Node* pipes = childNamed(&w, "NeonPipes")) {
        auto* renderer = pipes->getComponent<MeshRenderer>();
        std::shared_ptr<Material> original = renderer ? renderer->sharedMaterial() : nullptr;
        if (original) {
            std::shared_ptr<Material> own = original->clone();
            // Only renderers that used the original material move to the clone; pipes with a
            // different one keep it.
            for (MeshRenderer* r : pipes->getComponentsInChildren<MeshRenderer>(true))
                if (r->sharedMaterial() == original) r->setSharedMaterial(own);
        }
    }
    return &w;
}

} // namespace avicle
