/*
 * Keeps the registered sources of one engine, advances them on each update and mixes the playing
 * ones into a caller's buffer. Entries whose reference has become null are dropped on update and
 * on removal, and skipped elsewhere. Time moves on in onUpdate while mix only reads positions, so
 * mixing twice between updates renders the same stretch of sound.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSystem::add(AudioSource& source) {
    // Adding a source twice keeps one entry, so it is not advanced twice per update.
    for (const auto& s : sources_)
        if (s.get() == &source) return;
    sources_.emplace_back(&source);
}

void AudioSystem::remove(AudioSource& source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == &source; });
}

void AudioSystem::onUpdate() {
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    if (paused) return;
    const double dt = engine_.time().unscaledDeltaTime;
    // Walks a copy, so a change to the list during advance cannot invalidate the loop.
    const std::vector<Ref<AudioSource>> sources = sources_;
    for (const auto& s : sources)
        if (s) s->advance(dt);
}

std::vector<AudioSource*> AudioSystem::playingSources() const {
    std::vector<AudioSource*> out;
    for (const auto& s : sources_)
        if (s && s->isPlaying()) out.push_back(s.get());
    return out;
}

void AudioSystem::mix(float* out, int frames, int channels, int sampleRate) const {
    if (!out || frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels), 0.0f);
    if (paused) return;
    for (AudioSource* s : playingSources()) {
        const AudioClip* clip = s->clip.get();
        const float gain = s->effectiveVolume();
        if (!clip || clip->samples().empty() || gain <= 0.0f) continue;
        const auto& samples = clip->samples();
        const std::size_t clipChannels = static_cast<std::size_t>(clip->channels());
        const std::size_t clipFrames = samples.size() / clipChannels;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 mixed at 44100 Hz steps by 0.5,
        // so each clip frame is heard twice.
        const double step = static_cast<double>(clip->frequency()) * std::max(0.0f, s->pitch) / sampleRate;
        double at = static_cast<double>(s->time()) * clip->frequency();
        for (int f = 0; f < frames; ++f, at += step) {
            std::size_t frame = static_cast<std::size_t>(at);
            if (frame >= clipFrames) {
                // The rest of the buffer keeps what other sources put there.
                if (!s->loop) break;
                frame %= clipFrames;
            }
            for (int c = 0; c < channels; ++c) {
                // The modulo spreads a mono clip over all outputs; clip channels beyond the
                // output's are left out.
                const float v = samples[frame * clipChannels + static_cast<std::size_t>(c) % clipChannels];
                out[static_cast<std::size_t>(f) * static_cast<std::size_t>(channels) +
                    static_cast<std::size_t>(c)] += v * gain;
            }
        }
    }
    // Clamped after all sources are summed: two at 0.8 make 1.6, which becomes 1.
    for (std::size_t i = 0; i < static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels); ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace engine
