#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
}

namespace avicle {

// Plays the sounds of the sound instruction on one source.
class ZR_AudioManager : public engine::Component {
    ENGINE_COMPONENT(ZR_AudioManager)
public:
    std::vector<std::shared_ptr<engine::AudioClip>> audiosArray;
    engine::Ref<engine::AudioSource> source;

    // The first audio manager created; a later one does not replace it.
    static ZR_AudioManager* instance();

    void reflect(engine::Reflector& r) override;
    int executionOrder() const override { return -100; }
    void Awake() override;
    void OnDestroy() override;

    // From the beginning, cutting off whatever the source was playing.
    void PlaySound(int audioIndex);

private:
    static engine::Ref<ZR_AudioManager> instance_;
};

} // namespace avicle
