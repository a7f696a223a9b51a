#include "app/VolumeControl.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Slider.h"

namespace avicle {

using namespace engine;

void VolumeControl::reflect(Reflector& r) {
    r.ref("bgMusicAudioSource", bgMusicAudioSource);
    r.ref("DroneAudioSource", DroneAudioSource);
    r.ref("DroneAudioSource2", DroneAudioSource2);
    r.ref("masterSlider", masterSlider);
    r.ref("droneSoundSlider", droneSoundSlider);
    r.method("bgMusicSlider", &VolumeControl::bgMusicSlider);
    r.method("droneSlider", &VolumeControl::droneSlider);
}

void VolumeControl::Start() {
    // The stored values are put on the sliders without their change events, which would write
    // them straight back; the sources take the values the sliders show.
    if (masterSlider) {
        if (Settings::hasKey("bgVolume")) {
            masterSlider->setValueWithoutNotify(Settings::getFloat("bgVolume"));
        } else {
            Settings::setFloat("bgVolume", kDefaultMusicVolume);
            masterSlider->setValueWithoutNotify(kDefaultMusicVolume);
        }
        if (bgMusicAudioSource) bgMusicAudioSource->volume = masterSlider->value;
    }
    if (droneSoundSlider) {
        if (Settings::hasKey("droneVolume")) {
            droneSoundSlider->setValueWithoutNotify(Settings::getFloat("droneVolume"));
        } else {
            Settings::setFloat("droneVolume", kDefaultDroneVolume);
            droneSoundSlider->setValueWithoutNotify(kDefaultDroneVolume);
        }
        applyDroneVolume(droneSoundSlider->value);
    } else {
        // Without a slider (a drone's own hum in a flight scene) the sources take the volume
        // chosen in the menu.
        applyDroneVolume(Settings::getFloat("droneVolume", kDefaultDroneVolume));
    }
}

void VolumeControl::bgMusicSlider() {
    if (!masterSlider) return;
    if (bgMusicAudioSource) bgMusicAudioSource->volume = masterSlider->value;
    Settings::setFloat("bgVolume", masterSlider->value);
}

void VolumeControl::droneSlider() {
    if (!droneSoundSlider) return;
    applyDroneVolume(droneSoundSlider->value);
    Settings::setFloat("droneVolume", droneSoundSlider->value);
}

void VolumeControl::applyDroneVolume(float volume) {
    if (DroneAudioSource) DroneAudioSource->volume = volume;
    if (DroneAudioSource2) DroneAudioSource2->volume = volume;
}

} // namespace avicle
