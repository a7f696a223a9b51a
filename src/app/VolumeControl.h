#pragma once

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class Slider;
} // namespace engine

namespace avicle {

// The two volume sliders: the background music and the drone's sounds, each remembered in the
// settings store ("bgVolume", "droneVolume") at every change. Without a drone slider, as on a
// drone of a flight scene, the drone sources take the stored volume.
class VolumeControl : public engine::Component {
    ENGINE_COMPONENT(VolumeControl)
public:
    engine::Ref<engine::AudioSource> bgMusicAudioSource;
    engine::Ref<engine::AudioSource> DroneAudioSource;
    // May be absent.
    engine::Ref<engine::AudioSource> DroneAudioSource2;
    engine::Ref<engine::Slider> masterSlider;
    engine::Ref<engine::Slider> droneSoundSlider;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void bgMusicSlider();
    void droneSlider();

private:
    void applyDroneVolume(float volume);
};

inline constexpr float kDefaultMusicVolume = 0.25f;
inline constexpr float kDefaultDroneVolume = 1.0f;

} // namespace avicle
