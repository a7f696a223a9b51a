#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Idle : public Component {
    ENGINE_COMPONENT(Idle)
public:
    void Update() override { benchmark::ClobberMemory(); }
};

// One frame of a scene of 1,000 nodes, each with one component whose Update does nothing.
void FrameOf1000Nodes(benchmark::State& state) {
    testing::Harness h;
    for (int i = 0; i < 1000; ++i)
        h.root("N" + std::to_string(i)).addComponent<Idle>();
    h.frame();
    for (auto _ : state)
        h.frame();
}
BENCHMARK(FrameOf1000Nodes)->Unit(benchmark::kMicrosecond);

// Creating 10,000 nodes (a tree of 100 parents with 100 children each) and destroying them.
void CreateAndDestroy10000Nodes(benchmark::State& state) {
    testing::Harness h;
    for (auto _ : state) {
        std::vector<Node*> parents;
        parents.reserve(100);
        for (int p = 0; p < 100; ++p) {
            Node& parent = h.root("P");
            for (int c = 0; c < 99; ++c)
                parent.addChild("C");
            parents.push_back(&parent);
        }
        for (Node* p : parents)
            h.engine().destroy(p);
        h.frame();
    }
}
BENCHMARK(CreateAndDestroy10000Nodes)->Unit(benchmark::kMillisecond);

// Writes N keys to the settings in its Update, every frame.
class SettingsWriter : public Component {
    ENGINE_COMPONENT(SettingsWriter)
public:
    int keys = 1;
    int round = 0;
    void Update() override {
        ++round;
        for (int k = 0; k < keys; ++k)
            Settings::setInt("key" + std::to_string(k), round);
    }
};

// A frame that writes N keys to the settings file (a race end writes ten: best time, coins,
// unlocks ...), with the file on the real disk of the temporary folder.
void SettingsWritesInOneFrame(benchmark::State& state) {
    testing::Harness h{{.fileSettings = true}};
    h.root("Writer").addComponent<SettingsWriter>()->keys = static_cast<int>(state.range(0));
    for (auto _ : state)
        h.frame();
}
BENCHMARK(SettingsWritesInOneFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
