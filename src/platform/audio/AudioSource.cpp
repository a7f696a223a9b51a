/*
 * Keeps the playback state of a source, exposes it to reflection, and forwards the listener's
 * global settings to the audio system of the current engine. Enabling a source registers it with
 * its engine's audio system, whose update calls advance to move the time on; disabling stops and
 * unregisters it. Playing and paused are separate flags, so a paused source keeps its position
 * until unPause, while stop and the end of an unlooped clip return it to zero.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// The clip as reflection sees it: the clip itself (copies share it) and its resource path, by
// which a script may give the source another clip; name and length are shown, not written.
class ClipAccess final : public StructAccess {
public:
    explicit ClipAccess(std::shared_ptr<AudioClip>& clip) : clip_(clip) {}
    void fields(Reflector& r) override {
        Ref<AudioClip> ref(clip_.get());
        r.field("asset", ref);
        // The reflector may have written to the local ref; a difference from the current clip is
        // what marks a write.
        if (ref.get() != clip_.get()) {
            std::shared_ptr<AudioClip> target = ref ? ref->weak_from_this().lock() : nullptr;
            // A clip that no shared_ptr owns cannot be shared, so the current one stays; an empty
            // ref clears it.
            if (target || !ref) clip_ = std::move(target);
        }
        std::string path = clip_ ? clip_->path() : std::string();
        r.field("path", path);
        // Compared with the clip as it is after the asset step. An empty path clears the clip, and
        // so does one that load cannot find.
        if (path != (clip_ ? clip_->path() : std::string()))
            clip_ = path.empty() ? nullptr : AudioClip::load(path);
        std::string name = clip_ ? clip_->name() : std::string();
        double length = clip_ ? clip_->length() : 0.0;
        r.field("name", name);
        r.field("length", length);
    }

private:
    std::shared_ptr<AudioClip>& clip_;
};

} // namespace

void AudioSource::reflect(Reflector& r) {
    ClipAccess access(clip);
    r.visitStruct("clip", access);
    r.field("volume", volume);
    r.field("pitch", pitch);
    r.field("loop", loop);
    r.field("playOnAwake", playOnAwake);
    r.field("mute", mute);
    // A local copy, so writing this field does not start or stop playback.
    bool playing = isPlaying();
    r.field("isPlaying", playing);
    r.field("time", time_);
}

void AudioSource::OnEnable() {
    engine().module<AudioSystem>().add(*this);
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    stop();
    engine().module<AudioSystem>().remove(*this);
}

void AudioSource::OnDestroy() {
    // Copes with an engine that has no audio system; removing a source already taken out by
    // OnDisable changes nothing.
    if (AudioSystem* s = engine().findModule<AudioSystem>()) s->remove(*this);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        engine().log().write(LogLevel::Warning,
                             "Can not play a disabled audio source (" + node().path() + ")");
        return;
    }
    // Playing again restarts from zero, even when the source was paused midway.
    time_ = 0.0;
    paused_ = false;
    playing_ = clip != nullptr;
}

void AudioSource::stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0.0;
}

void AudioSource::pause() {
    if (playing_) paused_ = true;
}

void AudioSource::unPause() {
    paused_ = false;
}

void AudioSource::setTime(float seconds) {
    // Without a clip the upper bound is 0, so the time stays at the start.
    const double length = clip ? clip->length() : 0.0;
    time_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0.0f;
    // Each factor is clamped before multiplying: 0.5 at a listener volume of 0.5 gives 0.25.
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume(), 0.0f, 1.0f);
}

void AudioSource::advance(double seconds) {
    if (!isPlaying() || !clip) return;
    // A negative pitch counts as 0 and holds the position, so time does not run backwards.
    time_ += seconds * std::max(0.0f, pitch);
    const double length = clip->length();
    if (time_ < length) return;
    // The overshoot carries into the next round: in a 2 s clip, 1.9 s plus 0.3 s lands at 0.2 s. A
    // looped clip of zero length stops instead, as fmod by zero gives NaN.
    if (loop && length > 0.0)
        time_ = std::fmod(time_, length);
    else
        stop();
}

// --- the listener ----------------------------------------------------------------------------

float AudioListener::volume() {
    Engine* e = Engine::current();
    return e ? e->module<AudioSystem>().listenerVolume : 1.0f;
}

void AudioListener::setVolume(float v) {
    // A volume that is not finite becomes full volume; without an engine the call has no effect.
    if (Engine* e = Engine::current())
        e->module<AudioSystem>().listenerVolume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

bool AudioListener::pause() {
    Engine* e = Engine::current();
    return e && e->module<AudioSystem>().paused;
}

void AudioListener::setPause(bool paused) {
    if (Engine* e = Engine::current()) e->module<AudioSystem>().paused = paused;
}

} // namespace engine
