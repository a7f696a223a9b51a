/*
 * Plays generated clips on audio sources in a test engine and checks play state, clip position,
 * volume and the mixed samples. The fixture registers the audio components, source() puts one
 * source on a new root node, stepping frames moves the clip position on, and mix() asks the audio
 * system for samples directly. The listener volume is set through a static call and scales the
 * sources together, so the test that lowers it to 0 also puts it back to 1. The last tests check
 * WAV loading, registration by class name and generated tones.
 */
#include "platform/audio/AudioComponents.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/FieldAccess.h"
#include "platform/testing/Harness.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;
using engine::testing::Harness;

namespace {

// Returns the peak magnitude, so negative samples count too. An empty buffer gives 0, and a result
// of exactly 0 means that no sample differs from silence.
float loudest(const std::vector<float>& buffer) {
    float m = 0.0f;
    for (float v : buffer)
        m = std::max(m, std::abs(v));
    return m;
}

class AudioTest : public ::testing::Test {
protected:
    AudioTest() { registerAudioComponents(); }
    // The component is added to its node before the clip is set, so tests that need sound call
    // play() themselves. The node owns the component; the returned pointer is valid while the node
    // lives.
    AudioSource* source(const char* name, std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
        auto* s = h.root(name).addComponent<AudioSource>();
        s->clip = std::move(clip);
        s->volume = volume;
        return s;
    }
    // The buffer holds two interleaved channels, so the default 256 frames need 512 floats.
    std::vector<float> mix(int frames = 256) {
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        h.engine().module<AudioSystem>().mix(out.data(), frames, 2, 22050);
        return out;
    }
    Harness h;
};

} // namespace

TEST_F(AudioTest, TheListenerVolumeSilencesEverySourceButKeepsTheirVolumes) {
    AudioSource* music = source("Music", AudioClip::tone("bg", 220.0f, 5.0f), 0.25f);
    AudioSource* drone = source("Drone", AudioClip::tone("rotor", 110.0f, 5.0f), 1.0f);
    music->play();
    drone->play();
    h.frames(3);
    EXPECT_GT(loudest(mix()), 0.0f);

    AudioListener::setVolume(0.0f);
    EXPECT_FLOAT_EQ(music->volume, 0.25f);
    EXPECT_FLOAT_EQ(drone->volume, 1.0f);
    // The effective volume is the source's own volume times the listener's: 0.25 * 0 = 0 here, and
    // 0.25 * 1 = 0.25 once the listener is back at 1.
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.0f);
    EXPECT_FLOAT_EQ(drone->effectiveVolume(), 0.0f);
    EXPECT_EQ(loudest(mix()), 0.0f);
    EXPECT_TRUE(music->isPlaying()); // silenced, not stopped

    AudioListener::setVolume(1.0f);
    EXPECT_FLOAT_EQ(music->effectiveVolume(), 0.25f);
    EXPECT_GT(loudest(mix()), 0.0f);
}

TEST_F(AudioTest, UnknownClipPathGivesNullAndAnError) {
    EXPECT_EQ(AudioClip::load("Audio/nothing-here"), nullptr);
    EXPECT_TRUE(h.logged("Audio clip not found: \"Audio/nothing-here\""));
}

TEST_F(AudioTest, PlayingRunsTheClipAndStopsAtItsEnd) {
    // A quarter second has an exact binary value, so positions add up without rounding. The 1
    // second clip stands at 0.5 after two frames and reaches its end after four, which stops it
    // and returns the position to 0.
    h.setFrameTime(0.25);
    AudioSource* s = source("Sfx", AudioClip::silent("pass", 1.0f));
    s->play();
    EXPECT_TRUE(s->isPlaying());
    h.frames(2);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    h.frames(2);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, ALoopedClipGoesRound) {
    h.setFrameTime(0.25);
    AudioSource* s = source("Fireworks", AudioClip::silent("bang", 1.0f));
    s->loop = true;
    s->play();
    // Six frames make 1.5 seconds, which in a 1 second loop is position 0.5 of the second round.
    h.frames(6);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioTest, StopPauseAndUnpause) {
    h.setFrameTime(0.25);
    AudioSource* s = source("Voice", AudioClip::silent("lesson", 3.0f));
    s->play();
    h.frame();
    s->pause();
    // Four paused frames would add a whole second if the clip still ran; the position has to stay
    // at the 0.25 reached before the pause.
    h.frames(4);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->unPause();
    h.frame();
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioTest, SoundRunsOnRealTime) {
    h.setFrameTime(0.25);
    // Game time stands still at scale 0, yet two frames of 0.25 must still move the clip to 0.5.
    h.engine().time().timeScale = 0.0;
    AudioSource* s = source("Tick", AudioClip::silent("tick", 2.0f));
    s->play();
    h.frames(2);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);
}

TEST_F(AudioTest, WithoutAClipNothingPlays) {
    AudioSource* s = source("Empty", nullptr);
    s->play();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ADisabledSourceDoesNotPlay) {
    AudioSource* s = source("Off", AudioClip::silent("x", 1.0f));
    s->setEnabled(false);
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(h.logged("Can not play a disabled audio source (Off)"));
}

TEST_F(AudioTest, DisablingStopsAndEnablingPlaysOnAwakeAgain) {
    Node& n = h.root("Music");
    // The node is inactive before the source is added, so the clip can be set before the first
    // activation starts it.
    n.setActive(false);
    auto* s = n.addComponent<AudioSource>();
    s->clip = AudioClip::silent("bg", 10.0f);
    EXPECT_FALSE(s->isPlaying());
    n.setActive(true);
    EXPECT_TRUE(s->isPlaying());
    n.setActive(false);
    EXPECT_FALSE(s->isPlaying());
    // The flag is read again on each activation, so clearing it now keeps the next one silent.
    s->playOnAwake = false;
    n.setActive(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, MutedSourcesAreSilent) {
    AudioSource* s = source("Drone", AudioClip::tone("rotor", 110.0f, 1.0f));
    s->play();
    s->mute = true;
    EXPECT_EQ(loudest(mix()), 0.0f);
}

TEST_F(AudioTest, CopiesShareTheClipAndScriptsChooseOneByPath) {
    ResourceRegistry::global().add<AudioClip>("Audio/cheer", [] { return AudioClip::silent("cheer", 2.0f); });
    AudioSource* s = source("Sound", AudioClip::silent("pass", 1.0f));
    Node& copy = instantiate(s->node());
    ASSERT_NE(copy.getComponent<AudioSource>(), nullptr);
    EXPECT_EQ(copy.getComponent<AudioSource>()->clip, s->clip);

    std::string error;
    // The value is passed as JSON text, hence the inner quotes. Writing the path replaces the clip
    // pointer with the clip registered under that path.
    ASSERT_TRUE(writeField(*s, "clip.path", "\"Audio/cheer\"", nullptr, error)) << error;
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->path(), "Audio/cheer");
    EXPECT_EQ(readField(*s, "clip.name")->asString(), "cheer");
}

TEST(WavFiles, AFileThatIsNotAWavIsReportedAndGivesNull) {
    Harness h;
    const auto file = h.userDir() / "broken.wav";
    std::ofstream(file) << "not a sound";
    EXPECT_EQ(AudioClip::fromWavFile(file, h.engine().log()), nullptr);
    EXPECT_EQ(AudioClip::fromWavFile(h.userDir() / "missing.wav", h.engine().log()), nullptr);
    // One error for the file with the wrong content and one for the missing file.
    EXPECT_EQ(h.errorCount(), 2);
}

TEST(AudioComponents, KnownByClassName) {
    registerAudioComponents();
    // Registering twice must do no harm, because the fixture registers the same classes for each
    // of its tests.
    registerAudioComponents();
    for (const char* name : {"AudioSource", "AudioListener"})
        EXPECT_NE(ComponentRegistry::global().find(name), nullptr) << name;
}

TEST(Tones, AToneHasTheLengthAskedFor) {
    auto clip = AudioClip::tone("beep", 440.0f, 0.5f);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // Half a second takes half the sample rate in values, so the tone has a single channel.
    EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->frequency() / 2));
    EXPECT_LE(loudest(clip->samples()), 0.5f);
    EXPECT_GT(loudest(clip->samples()), 0.4f);
}
