/*
 * Registers the augmented-reality components by type and two generated tones by path, so that both
 * can be looked up at run time. The work sits in a static's initialiser, which makes repeated
 * calls harmless.
 */
#include "ar/ArComponents.h"

#include "ar/AREnemy.h"
#include "ar/ArArrow.h"
#include "ar/ArArrowActivate.h"
#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ArEnemyBornPos.h"
#include "ar/ArEnemySpawner.h"
#include "ar/ArGun.h"
#include "ar/ArGunShootBtn.h"
#include "ar/ArMiniMap.h"
#include "ar/ArMissionManager.h"
#include "ar/ArTarget.h"
#include "ar/ObjectSpawner.h"
#include "ar/PlacementIndicator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Resources.h"

namespace avicle {

using engine::ResourceRegistry;

void registerArComponents() {
    // A function-local static is initialised once, even if two threads arrive together, so a
    // second call adds nothing twice.
    static const bool once = [] {
        auto& r = engine::ComponentRegistry::global();
        r.add<PlacementIndicator>();
        r.add<ObjectSpawner>();
        r.add<ArArrow>();
        r.add<ArArrowActivate>();
        r.add<ArDroneInvasionTutorial>();
        r.add<ArMissionManager>();
        r.add<ArEnemyBornPos>();
        r.add<AREnemy>();
        r.add<ArTarget>();
        r.add<ArGun>();
        r.add<ArGunShootBtn>();
        r.add<ArEnemySpawner>();
        r.add<ArMiniMap>();
        // The mission's sounds: a short zap for every shot, a falling tone when the game ends.
        ResourceRegistry::global().add<engine::AudioClip>(
            "Audio/arShot", [] { return engine::AudioClip::tone("arShot", 880.0f, 0.06f, 0.25f); });
        // The registry gets a function that makes the clip, not a finished clip.
        ResourceRegistry::global().add<engine::AudioClip>(
            "Audio/arGameOver", [] { return engine::AudioClip::tone("arGameOver", 196.0f, 1.2f, 0.4f); });
        // The value itself is not used; it gives the static something to hold so that the lambda
        // runs.
        return true;
    }();
    (void)once;
}

} // namespace avicle
