// Frames of the game drawn in the window at 1280 × 720: the engine's frame, the picture and the
// swap, finished on the GPU. Needs a display: run under
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 env LP_NUM_THREADS=2 build/release/bench/bench_window
// (Mesa's software renderer on two cores). Each run reports the median and the 99th
// percentile of its frame times.
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/FrontEnd.h"
#include "platform/window/Gl.h"
#include "platform/window/GlRenderer.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <vector>

using namespace engine;

namespace {

void reportFrames(benchmark::State& state, std::vector<double>& ms, FrontEnd& front) {
    if (ms.empty()) return;
    state.counters["quads"] = front.renderer().stats().canvasQuads;
    state.counters["draw_calls"] = front.renderer().stats().drawCalls;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["fps_at_median"] = 1000.0 / ms[ms.size() / 2];
}

void frames(benchmark::State& state, testing::Harness& h, FrontEnd& front) {
    std::vector<double> ms;
    for (int i = 0; i < 30; ++i)
        h.frame(); // warm up: glyphs, sprites, meshes uploaded
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        h.frame();
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    reportFrames(state, ms, front);
}

std::unique_ptr<FrontEnd> openWindow(testing::Harness& h, benchmark::State& state) {
    FrontEndOptions o;
    o.window.width = 1280;
    o.window.height = 720;
    o.window.vsync = false;
    o.window.resizable = false;
    o.audio = false;
    std::string error;
    std::unique_ptr<FrontEnd> front = FrontEnd::open(h.engine(), o, error);
    if (!front) state.SkipWithError(("no window: " + error).c_str());
    return front;
}

// The floor under every figure: an empty scene cleared and swapped.
void EmptyFrame(benchmark::State& state) {
    testing::Harness h;
    std::unique_ptr<FrontEnd> front = openWindow(h, state);
    if (!front) return;
    frames(state, h, *front);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void FlightTestFrame(benchmark::State& state) {
    avicle::registerAll();
    testing::Harness h;
    std::unique_ptr<FrontEnd> front = openWindow(h, state);
    if (!front) return;
    h.loadScene("FlightTest");
    h.keyDown(KeyCode::W); // the drone flies forward throughout
    frames(state, h, *front);
}
BENCHMARK(FlightTestFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

// Ten stacks of a trigger and 19 moves: 200 blocks on the programming area, side by side from
// its top left corner as a player lays them out. The first two stacks fill the workspace; the
// rest of a program that long runs off the screen, as in a scroll view.
void ProgrammingFrameWith200Blocks(benchmark::State& state) {
    avicle::registerAll();
    avicle::ZR_MainEventsManager::Reset();
    testing::Harness h;
    std::unique_ptr<FrontEnd> front = openWindow(h, state);
    if (!front) return;
    h.loadScene("Programming");
    Node* env = h.find("Canvas/Environment/Content");
    auto block = [&](const char* cls, Node* parent) -> Node& {
        return h.engine().instantiate(*h.engine().resources().loadTemplate(avicle::blockTemplatePath(cls)), parent);
    };
    for (int s = 0; s < 10; ++s) {
        Node& trigger = block("ZR_Ins_WhenPlayClicked", env);
        // Block positions count from the middle of the 2000-unit content, whose top left corner
        // is the workspace's.
        setAnchoredPosition(trigger, {-980.0f + 300.0f * static_cast<float>(s % 5), 980.0f - 820.0f * static_cast<float>(s / 5)});
        Node& body = *trigger.child(0)->child(1);
        for (int i = 0; i < 19; ++i)
            block("ZR_Ins_MoveForward", &body);
    }
    frames(state, h, *front);
    // BENCH_SCREENSHOT=file.png saves the last picture, to see what was measured.
    if (const char* shot = std::getenv("BENCH_SCREENSHOT")) {
        std::string error;
        front->screenshot(shot, error);
    }
}
BENCHMARK(ProgrammingFrameWith200Blocks)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
