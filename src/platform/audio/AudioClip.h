#pragma once

#include "platform/core/Object.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

// A sound: its name, its length in seconds and, when it has any, its samples (interleaved by
// channel, −1…1, at `frequency` samples a second). A clip without samples is silent but keeps its
// length, so headless runs see the same timing as the window.
class AudioClip : public Object, public std::enable_shared_from_this<AudioClip> {
public:
    AudioClip(std::string name, float lengthSeconds, int frequency = 22050, int channels = 1);

    // Silent, of the given length.
    static std::shared_ptr<AudioClip> silent(std::string name, float lengthSeconds);
    // A sine tone of `hz` with a short fade at both ends.
    static std::shared_ptr<AudioClip> tone(std::string name, float hz, float lengthSeconds,
                                           float volume = 0.5f);
    // A PCM (16-bit) or float (32-bit) WAV file; null and a log line when it cannot be read.
    static std::shared_ptr<AudioClip> fromWavFile(const std::filesystem::path& file, Log& log);
    // The clip registered at a resource path ("Audio/lesson1"); null and a log error when none is.
    static std::shared_ptr<AudioClip> load(std::string_view path);

    float length() const { return length_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    void setSamples(std::vector<float> samples);
    // The resource path it was loaded from, or empty.
    const std::string& path() const { return path_; }

private:
    float length_;
    int frequency_;
    int channels_;
    std::vector<float> samples_;
    std::string path_;
};

} // namespace engine
