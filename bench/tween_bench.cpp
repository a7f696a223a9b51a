// How long the tweens of one frame take: many nodes each with a running tween, advanced by
// whole engine frames (the frame loop's own cost is measured by bench_core).
#include "platform/testing/Harness.h"
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

using namespace engine;

static void BM_FrameWithYoyoScales(benchmark::State& state) {
    testing::Harness h;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Tween::scale(h.root("Pulse"), 1.1f, 1.0f).setLoops(-1, LoopType::Yoyo);
    for (auto _ : state)
        h.frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithYoyoScales)->Arg(100)->Arg(1000)->Arg(10000);

static void BM_FrameWithShakes(benchmark::State& state) {
    testing::Harness h;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Tween::shakePosition(h.root("Camera"), 1.0f, 1.0f, 10).setLoops(-1);
    for (auto _ : state)
        h.frame();
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithShakes)->Arg(100)->Arg(1000);

// Making and finishing tweens: each frame starts a short move that ends the next frame.
static void BM_StartAndCompleteMoves(benchmark::State& state) {
    testing::Harness h;
    h.setFrameTime(0.02);
    Node& drone = h.root("Drone");
    int done = 0;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            Tween::moveX(drone, 1.0f, 0.01f).onComplete([&] { ++done; });
        h.frame();
    }
    benchmark::DoNotOptimize(done);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StartAndCompleteMoves);
