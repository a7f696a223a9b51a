// The mix the window asks for each frame: playing sources rendered into a stereo buffer.
#include "platform/audio/AudioComponents.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace engine;

// One iteration mixes 1,024 frames, with the range argument setting how many sources play at once.
static void BM_MixSources(benchmark::State& state) {
    testing::Harness h;
    const int n = static_cast<int>(state.range(0));
    auto clip = AudioClip::tone("rotor", 110.0f, 2.0f);
    for (int i = 0; i < n; ++i) {
        auto* s = h.root("Sound").addComponent<AudioSource>();
        s->clip = clip;
        // Looping keeps every source sounding however many iterations are run, so the later mixes
        // do the same work.
        s->loop = true;
        s->play();
    }
    std::vector<float> out(2 * 1024);
    AudioSystem& audio = h.engine().module<AudioSystem>();
    for (auto _ : state) {
        audio.mix(out.data(), 1024, 2, 44100);
        benchmark::DoNotOptimize(out.data());
    }
    // One item is one frame of one source: 16 sources make 16,384 items an iteration.
    state.SetItemsProcessed(state.iterations() * 1024 * n);
}
BENCHMARK(BM_MixSources)->Arg(1)->Arg(16)->Arg(64);
