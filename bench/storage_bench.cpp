#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/InputField.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace avicle;

namespace {

// A program of 1,000 blocks: a play trigger holding 333 loops, each with two moves in its body
// (1 + 333 × 3 = 1,000), every move with a number typed in.
struct Program {
    Program() {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        envNode = h.find("Canvas/Environment/Content");
        env = envNode->getComponent<ZR_ProgrammingEnv>();
    }
    Node& block(const std::string& cls, Node* parent) {
        Node& b = h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)), parent);
        b.setName(cls);
        return b;
    }
    static Node& body(Node& b) { return *b.child(0)->child(1); }
    void build() {
        Node& t = block("ZR_Ins_WhenPlayClicked", envNode);
        for (int i = 0; i < 333; ++i) {
            Node& loop = block("ZR_Ins_Repeat", &body(t));
            for (int m = 0; m < 2; ++m) {
                Node& move = block("ZR_Ins_MoveForward", &body(loop));
                move.child(0)->child(0)->child(1)->getComponent<InputField>()->typeAndEndEdit(std::to_string(m + 1));
            }
        }
        h.frames(3);
    }
    testing::Harness h;
    Node* envNode;
    ZR_ProgrammingEnv* env;
};

void SaveThousandBlocks(benchmark::State& state) {
    Program p;
    p.build();
    const std::string file = (p.h.userDir() / "bench.ZR").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZR_BlocksSerializer::SaveCode(file, p.env));
}
BENCHMARK(SaveThousandBlocks)->Unit(benchmark::kMillisecond);

// Until every nested block is restored: the frames the nested levels take included.
void LoadThousandBlocks(benchmark::State& state) {
    Program p;
    p.build();
    const std::string file = (p.h.userDir() / "bench.ZR").string();
    ZR_BlocksSerializer::SaveCode(file, p.env);
    p.env->ClearBlocks();
    p.h.frame();
    for (auto _ : state) {
        ZR_BlocksSerializer::LoadCode(file, p.env);
        while (ZR_BlocksSerializer::PendingRestores() > 0)
            p.h.frame();
        state.PauseTiming();
        p.env->ClearBlocks();
        p.h.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(LoadThousandBlocks)->Unit(benchmark::kMillisecond);

} // namespace
