#pragma once

#include "platform/core/EngineModule.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {

class AudioSource;

// The sound of one engine: the listener volume and the playing sources, moved on after every
// frame's updates. Headless it is silent but keeps the real state; the window takes the mix.
class AudioSystem : public EngineModule {
public:
    explicit AudioSystem(Engine& engine) : EngineModule(engine) {}
    void onUpdate() override;

    float listenerVolume = 1.0f;
    bool paused = false;

    void add(AudioSource& source);
    void remove(AudioSource& source);
    std::vector<AudioSource*> playingSources() const;

    // Renders `frames` frames of interleaved audio at `sampleRate` from where every playing
    // source stands now, at the volume heard (the listener volume included). Nothing moves on.
    void mix(float* out, int frames, int channels, int sampleRate) const;

private:
    std::vector<Ref<AudioSource>> sources_;
};

} // namespace engine
