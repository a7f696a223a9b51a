/*
 * Registers a loader for each of the four lesson voice clips under its resource path. A loader
 * tries the WAV file in the asset folder first and falls back to a silent clip, so a lesson has
 * something to play either way.
 */
#include "lessons/LessonClips.h"

#include "platform/audio/AudioComponents.h"
#include "platform/core/Engine.h"

#include <string>

namespace avicle {

using namespace engine;

void registerLessonClips() {
    // The static initialiser runs the loop on the first call and skips it on later ones.
    static const bool once = [] {
        for (int i = 1; i <= 4; ++i) {
            const std::string name = "lesson" + std::to_string(i);
            // The name is captured by value, since the loader must remain usable after this loop
            // iteration ends.
            ResourceRegistry::global().add<AudioClip>(
                "Audio/" + name, [name]() -> std::shared_ptr<AudioClip> {
                    const std::filesystem::path dir = audioAssetDir();
                    const std::filesystem::path file = dir / "Audio" / (name + ".wav");
                    std::error_code ec;
                    // The error_code overload reports a file system error as false instead of
                    // throwing, which leads to the silent clip.
                    if (!dir.empty() && std::filesystem::is_regular_file(file, ec)) {
                        if (Engine* e = Engine::current())
                            if (auto clip = AudioClip::fromWavFile(file, e->log())) return clip;
                    }
                    return AudioClip::silent(name, kLessonClipSeconds);
                });
        }
        return true;
    }();
    (void)once;
}

} // namespace avicle
