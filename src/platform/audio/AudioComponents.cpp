#include "platform/audio/AudioComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"

#include <cstdlib>
#include <string>

namespace engine {

void registerAudioComponents() {
    static const bool once = [] {
        ComponentRegistry::global().add<AudioSource>();
        ComponentRegistry::global().add<AudioListener>();
        return true;
    }();
    (void)once;
}

std::filesystem::path audioAssetDir() {
    if (const char* dir = std::getenv("AVICLE_ASSET_DIR"); dir && *dir) return dir;
#ifdef AVICLE_BUILD_ASSET_DIR
    return AVICLE_BUILD_ASSET_DIR;
#else
    return {};
#endif
}

void registerLessonClips() {
    static const bool once = [] {
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "lesson" + std::to_string(i);
            ResourceRegistry::global().add<AudioClip>(
                "Audio/" + name, [name]() -> std::shared_ptr<AudioClip> {
                    const std::filesystem::path dir = audioAssetDir();
                    const std::filesystem::path file = dir / "Audio" / (name + ".wav");
                    std::error_code ec;
                    if (!dir.empty() && std::filesystem::is_regular_file(file, ec)) {
                        Engine* e = Engine::current();
                        if (e) {
                            if (auto clip = AudioClip::fromWavFile(file, e->log())) return clip;
                        }
                    }
                    return AudioClip::silent(name, kLessonClipSeconds);
                });
        }
        return true;
    }();
    (void)once;
}

} // namespace engine
