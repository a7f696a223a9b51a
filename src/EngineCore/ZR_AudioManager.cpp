/*
 * Turns a sound number into a clip and plays it on the one source. Callers reach the manager
 * through a static reference, set in Awake and emptied when that manager is destroyed.
 */
#include "EngineCore/ZR_AudioManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

Ref<ZR_AudioManager> ZR_AudioManager::instance_;

ZR_AudioManager* ZR_AudioManager::instance() {
    return instance_.get();
}

void ZR_AudioManager::reflect(Reflector& r) {
    r.ref("source", source);
    r.method("PlaySound", &ZR_AudioManager::PlaySound);
}

void ZR_AudioManager::Awake() {
    if (!instance_) instance_ = this;
}

void ZR_AudioManager::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void ZR_AudioManager::PlaySound(int audioIndex) {
    // With three clips, 0 to 2 are accepted; 3 or -1 is logged, and the current sound plays on.
    if (audioIndex < 0 || audioIndex >= static_cast<int>(audiosArray.size())) {
        Debug::logError("ZR_AudioManager: no sound number " + std::to_string(audioIndex));
        return;
    }
    if (!source) return;
    source->stop();
    source->clip = audiosArray[static_cast<std::size_t>(audioIndex)];
    source->play();
}

} // namespace avicle
