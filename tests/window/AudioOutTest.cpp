#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/testing/Harness.h"
#include "platform/window/AudioOut.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

TEST(AudioOut, QueuesAFramesWorthAndRefillsALowQueue) {
    struct Case {
        int queued;
        double dt;
        int frames;
    } cases[] = {
        {2400, 1.0 / 60, 800},  // steady: one frame of sound at 48 kHz
        {0, 1.0 / 60, 2400},    // empty: refilled to 50 ms
        {1000, 1.0 / 60, 1400}, // low: topped up
        {4800, 1.0 / 60, 0},    // twice the target: wait
        {2400, 0.5, 4800},      // a stall counts as a tenth of a second at most
        {2400, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queued);
        EXPECT_EQ(AudioOut::framesToQueue(c.queued, 48000, c.dt), c.frames);
    }
}

TEST(AudioOut, TheMixIsQueuedToTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<AudioOut> out = AudioOut::open(error);
    if (!out) GTEST_SKIP() << error;
    engine::testing::Harness h;
    Node& n = h.root("Speaker");
    auto* source = n.addComponent<AudioSource>();
    source->clip = AudioClip::tone("beep", 440.0f, 1.0f);
    source->loop = true;
    source->play();
    h.frame();
    out->pump(h.engine().module<AudioSystem>(), 1.0 / 60.0);
    EXPECT_GT(out->queuedFrames(), 0);
    EXPECT_GT(out->sampleRate(), 0);
}
