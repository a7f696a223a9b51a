/*
 * Builds sound clips, either silent, synthesised as a sine or decoded from WAV bytes, and looks up
 * registered ones by resource path. The constructor forces rate and channel count to at least 1,
 * so later divisions by them cannot hit zero. setSamples derives the length from the samples,
 * whereas a tone keeps the requested length and fills the samples directly. A WAV file that cannot
 * be decoded gives null after an error is logged.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <glm/gtc/constants.hpp>
#include <iterator>

namespace engine {

// A negative, infinite or NaN length becomes 0, and channels are held to 1 to 8.
AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : length_(std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f),
      frequency_(std::max(1, frequency)), channels_(std::clamp(channels, 1, 8)) {
    name_ = std::move(name);
}

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, float hz, float lengthSeconds, float volume) {
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSeconds);
    const int rate = clip->frequency();
    const int count = static_cast<int>(clip->length() * static_cast<float>(rate));
    // Half a second at 22050 Hz gives count 11025 and fade min(5512, 220) = 220. Taking at most
    // half the samples keeps the two fades from overlapping in a very short tone. With fade 0
    // neither branch below is entered, so nothing is divided by zero.
    const int fade = std::min(count / 2, rate / 100); // 10 ms, so the tone does not click
    std::vector<float> s(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float env = 1.0f;
        if (i < fade) env = static_cast<float>(i) / static_cast<float>(fade);
        if (count - 1 - i < fade)
            env = std::min(env, static_cast<float>(count - 1 - i) / static_cast<float>(fade));
        s[static_cast<std::size_t>(i)] =
            volume * env *
            std::sin(glm::two_pi<float>() * hz * static_cast<float>(i) / static_cast<float>(rate));
    }
    clip->samples_ = std::move(s);
    return clip;
}

// The length counts whole frames: 44100 samples in 2 channels at 22050 Hz are 22050 frames, so 1
// second.
void AudioClip::setSamples(std::vector<float> samples) {
    samples_ = std::move(samples);
    length_ = static_cast<float>(samples_.size() / static_cast<std::size_t>(channels_)) /
              static_cast<float>(frequency_);
}

namespace {

// Reads little-endian bytes by shifting, so neither the host's byte order nor the alignment of the
// pointer matters.
std::uint32_t u32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
std::uint16_t u16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromWavFile(const std::filesystem::path& file, Log& log) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log.write(LogLevel::Error, "Audio: cannot open " + file.string());
        return nullptr;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    auto bad = [&](const char* why) {
        log.write(LogLevel::Error, "Audio: " + file.string() + " is not a usable WAV file (" + why + ")");
        return std::shared_ptr<AudioClip>();
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return bad("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Each chunk is a 4-byte id, a 4-byte size and a body; the walk ends when fewer than 8 header
    // bytes remain.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t size = u32(chunk + 4);
        const std::size_t body = at + 8;
        // A size that runs past the end of the file is cut to what is there, so a truncated data
        // chunk still yields its samples.
        const std::size_t available = std::min(size, bytes.size() - body);
        // Offsets count from the chunk header: chunk + 22 is byte 14 of the body, which the 16
        // required bytes cover.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && available >= 16) {
            format = u16(chunk + 8);
            channels = u16(chunk + 10);
            rate = static_cast<int>(u32(chunk + 12));
            bits = u16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = available;
        }
        // Bodies are padded to an even length, so one of 5 bytes moves the walk on by 6.
        at = body + size + (size & 1);
    }
    if (!data) return bad("no data");
    // Without a usable fmt chunk these values are still 0 and fail here, as does a rate too large
    // for int, which the cast made negative.
    if (channels < 1 || channels > 8 || rate < 1) return bad("bad format");
    std::vector<float> samples;
    // Dividing by 32768 maps -32768 to -1 and 32767 to just below 1.
    if (format == 1 && bits == 16) {
        samples.resize(dataSize / 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(static_cast<std::int16_t>(u16(data + 2 * i))) / 32768.0f;
    } else if (format == 3 && bits == 32) {
        samples.resize(dataSize / 4);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::uint32_t raw = u32(data + 4 * i);
            float f;
            // Copies the bit pattern, since reading the integer through a float pointer would
            // break the aliasing rules.
            std::memcpy(&f, &raw, sizeof f);
            // NaN and infinity become silence, so one bad sample cannot spoil a whole mix.
            samples[i] = std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
    } else {
        return bad("only 16-bit PCM and 32-bit float are read");
    }
    // Drops an incomplete last frame: 7 stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    // The zero length is provisional; setSamples replaces it.
    auto clip = std::make_shared<AudioClip>(file.stem().string(), 0.0f, rate, channels);
    clip->setSamples(std::move(samples));
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view path) {
    Engine* engine = Engine::current();
    // Without a running engine the result is null and nothing is logged.
    if (!engine) return nullptr;
    std::shared_ptr<AudioClip> clip = engine->resources().load<AudioClip>(path);
    if (!clip) {
        engine->log().write(LogLevel::Error, "Audio clip not found: \"" + std::string(path) + "\"");
        return nullptr;
    }
    // The first path sticks: a clip that already has one keeps it when loaded through another.
    if (clip->path_.empty()) clip->path_ = std::string(path);
    return clip;
}

} // namespace engine
