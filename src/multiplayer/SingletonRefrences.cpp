/*
 * Loads one settings asset on waking and keeps a plain pointer to it, which LoadedAssets owns.
 */
#include "multiplayer/SingletonRefrences.h"

#include "multiplayer/MasterManager.h"

namespace avicle {

void SingletonRefrences::Awake() {
    _masterManager = engine().module<LoadedAssets>().load<MasterManager>(MasterManager::kPath);
}

} // namespace avicle
