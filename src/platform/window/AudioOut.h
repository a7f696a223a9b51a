#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioSystem;

// The engine's mix played on the audio device. It runs on the main thread once per frame: the
// mixer renders what the sources sound like from where they stand, at the device's rate, and
// the samples are queued to the device; no audio thread ever touches game state.
class AudioOut {
public:
    // Null (with `error`) when there is no audio device; the game then runs silent.
    static std::unique_ptr<AudioOut> open(std::string& error);
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // Queues this frame's share of sound (`dt` seconds of it, more when the queue runs low).
    void pump(const AudioSystem& mixer, double dt);

    int sampleRate() const { return rate_; }
    int channels() const { return channels_; }
    // Frames waiting on the device.
    int queuedFrames() const;

    // How many frames to mix now so that about `target` seconds stay queued: a frame's worth in
    // the steady state, more to refill, none when the queue is already long.
    static int framesToQueue(int queued, int rate, double dt, double target = 0.05);

private:
    AudioOut() = default;
    std::uint32_t device_ = 0;
    int rate_ = 48000;
    int channels_ = 2;
    std::vector<float> buffer_;
};

} // namespace engine
