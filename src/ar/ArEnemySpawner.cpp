/*
 * Drops one marker per call, without a parent, so it belongs to neither the tutorial's node nor
 * the mission's.
 */
#include "ar/ArEnemySpawner.h"

#include "ar/ArEnemyBornPos.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ArEnemySpawner::reflect(Reflector& r) {
    r.ref("bornPosition", bornPosition);
    r.method("SpawnButton", &ArEnemySpawner::SpawnButton);
}

void ArEnemySpawner::SpawnButton() {
    dropMarker(bornPosition.get(), nullptr);
}

} // namespace avicle
