#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {

// Plays one clip. Its time runs on real time while it plays; a clip that is not looped stops at
// its end. Disabling the source (or its node) stops it; enabling it plays again when
// `playOnAwake` is set. What is heard is `volume` times the listener volume (AudioListener).
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // From the start of the clip. A source that is disabled or on an inactive node does not
    // play (a warning says so); without a clip nothing plays.
    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playing_ && !paused_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);

    // The loudness heard now: 0 while muted or silenced by the listener.
    float effectiveVolume() const;
    // Moves the clip on by `seconds` of real time.
    void advance(double seconds);

private:
    bool playing_ = false;
    bool paused_ = false;
    double time_ = 0.0;
};

} // namespace engine
