/*
 * Registers the audio component classes once and chooses the sound asset folder.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <cstdlib>

namespace engine {

void registerAudioComponents() {
    // The static initialiser runs on the first call only, even with several threads.
    static const bool once = [] {
        ComponentRegistry::global().add<AudioSource>();
        ComponentRegistry::global().add<AudioListener>();
        return true;
    }();
    (void)once;
}

std::filesystem::path audioAssetDir() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("AVICLE_ASSET_DIR"); dir && *dir) return dir;
#ifdef AVICLE_BUILD_ASSET_DIR
    return AVICLE_BUILD_ASSET_DIR;
#else
    return {};
#endif
}

} // namespace engine
