/*
 * Runs the mission between CreateEnemy, which starts the landing routine, and GameEnd, which stops
 * it, shows the score and clears the field. Once ended_ is set, further calls to either return at
 * once. Other code reaches the manager through Instance().
 */
#include "ar/ArMissionManager.h"

#include "ar/AREnemy.h"
#include "ar/ArEnemyBornPos.h"
#include "ar/ArGun.h"
#include "ar/ObjectSpawner.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

namespace avicle {

using namespace engine;

namespace {
Ref<ArMissionManager> instance;
}

ArMissionManager* ArMissionManager::Instance() {
    Engine* e = Engine::current();
    if (!e) return nullptr;
    // Searches again when the cached reference is empty or belongs to an engine other than the
    // current one.
    if (!instance || &instance->engine() != e) instance = e->findObjectOfType<ArMissionManager>(true);
    return instance.get();
}

void ArMissionManager::reflect(Reflector& r) {
    r.ref("bornPosition", bornPosition);
    r.ref("drone", drone);
    r.ref("objectSpawner", objectSpawner);
    r.ref("endGamePannel", endGamePannel);
    r.ref("finalScoreText", finalScoreText);
    r.ref("audioSource", audioSource);
    r.field("spawnEvery", spawnEvery);
    r.method("CreateEnemy", &ArMissionManager::CreateEnemy);
    r.method("GameEnd", &ArMissionManager::GameEnd);
}

void ArMissionManager::Start() {
    drone = engine().findWithTag("Player");
    objectSpawner = engine().findObjectOfType<ObjectSpawner>();
}

void ArMissionManager::CreateEnemy() {
    if (ended_) return;
    // Does not count on Start having run, since the tutorial calls this straight after switching
    // the node on.
    if (!drone) drone = engine().findWithTag("Player");
    // One draw serves until the next call: with 15 drawn, markers drop about 1, 16 and 31 seconds
    // after the start.
    spawnEvery = Random::range(12, 22);
    // Ends the routine of an earlier call, or two would drop markers side by side.
    stopRoutine(spawning_);
    spawning_ = startRoutine(spawn());
}

Routine ArMissionManager::spawn() {
    co_await WaitForSeconds{1.0f};
    while (true) {
        // Markers are children of this node and ships take their marker's parent, so GameEnd
        // reaches both through the children.
        dropMarker(bornPosition.get(), &node());
        co_await WaitForSeconds{static_cast<float>(spawnEvery)};
    }
}

void ArMissionManager::GameEnd() {
    if (ended_) return;
    // Set before the rest, so the sound and the final score come once even if a second call
    // follows.
    ended_ = true;
    if (audioSource) audioSource->play();
    const ArGun* gun = engine().findObjectOfType<ArGun>();
    if (finalScoreText) finalScoreText->setText("Enemies Crash: " + std::to_string(gun ? gun->crashScore : 0));
    if (endGamePannel) endGamePannel->setActive(true);
    stopRoutine(spawning_);
    for (const auto& child : node().children())
        engine::destroy(child.get());
    // Ships and markers that came from elsewhere (the spawn button) go too.
    for (AREnemy* ship : engine().findObjectsOfType<AREnemy>(true))
        engine::destroy(&ship->node());
    for (ArEnemyBornPos* marker : engine().findObjectsOfType<ArEnemyBornPos>(true))
        engine::destroy(&marker->node());
    if (!drone) drone = engine().findWithTag("Player");
    if (drone) drone->setActive(false);
}

} // namespace avicle
