/*
 * Opens a playback device through SDL and feeds it by queueing samples, without a callback. On a
 * pump the queue's length goes through framesToQueue, which decides how many frames to add; the
 * mixer renders them at the rate and channel count the device reported, and they are clamped to
 * -1..1 before queueing. The device starts unpaused, so queued sound plays at once.
 */
#include "platform/window/AudioOut.h"

#include "platform/audio/AudioSystem.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace engine {

std::unique_ptr<AudioOut> AudioOut::open(std::string& error) {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr; // queued from the main thread
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioOut> out(new AudioOut());
    out->device_ = device;
    out->rate_ = have.freq;
    out->channels_ = std::clamp<int>(have.channels, 1, 8);
    SDL_PauseAudioDevice(device, 0);
    return out;
}

AudioOut::~AudioOut() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioOut::queuedFrames() const {
    return static_cast<int>(SDL_GetQueuedAudioSize(device_) / (sizeof(float) * static_cast<unsigned>(channels_)));
}

// At 48000 Hz with the default target, want is 2400 frames, and a 1/60 s step is 800. With 2000
// queued the step wins (800); with 1000 queued the gap wins (1400); from 4800 up nothing is added.
// A dt above 0.1 s counts as 0.1, and a zero, negative or NaN dt gives 0.
int AudioOut::framesToQueue(int queued, int rate, double dt, double target) {
    if (rate <= 0 || !(dt > 0.0)) return 0;
    const int want = static_cast<int>(std::lround(target * rate));
    const int frame = static_cast<int>(std::lround(std::min(dt, 0.1) * rate));
    if (queued >= 2 * want) return 0;
    return std::max(frame, want - queued);
}

void AudioOut::pump(const AudioSystem& mixer, double dt) {
    const int frames = framesToQueue(queuedFrames(), rate_, dt);
    if (frames <= 0) return;
    buffer_.resize(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels_));
    mixer.mix(buffer_.data(), frames, channels_, rate_);
    for (float& s : buffer_)
        s = std::clamp(s, -1.0f, 1.0f);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

} // namespace engine
