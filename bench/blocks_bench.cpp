#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace avicle;

namespace {

struct ProgrammingScene {
    ProgrammingScene() {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        env = h.find("Canvas/Environment/Content");
    }
    Node& block(const std::string& cls, Node* parent) {
        return h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)),
                                      parent ? parent : env);
    }
    static Node& body(Node& b) { return *b.child(0)->child(1); }
    // When play clicked, repeat forever: move forward 1; Play pressed.
    ZR_BlocksStack& foreverMoving() {
        Node& t = block("ZR_Ins_WhenPlayClicked", nullptr);
        Node& loop = block("ZR_Ins_RepeatForever", &body(t));
        block("ZR_Ins_MoveForward", &body(loop));
        h.frame();
        ZR_ExecutionManager::Instance()->Play();
        return *t.getComponent<ZR_BlocksStack>();
    }
    testing::Harness h;
    Node* env;
};

// One immediate instruction reached by a jump: a move forward reading its input, then the
// jump on. A forever loop around it gives 100 chained calls a step; the time per call is the
// step's time over those calls.
void ChainedMoveForward(benchmark::State& state) {
    ProgrammingScene s;
    ZR_BlocksStack& stack = s.foreverMoving();
    for (auto _ : state)
        stack.Execute();
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(ChainedMoveForward);

// One move forward alone: read its input, move the drone, jump on.
void MoveForwardCall(benchmark::State& state) {
    ProgrammingScene s;
    Node& t = s.block("ZR_Ins_WhenPlayClicked", nullptr);
    Node& move = s.block("ZR_Ins_MoveForward", &ProgrammingScene::body(t));
    s.h.frame();
    auto* instruction = move.getComponent<ZR_InstructionBase>();
    for (auto _ : state)
        instruction->Function();
}
BENCHMARK(MoveForwardCall);

// A forever loop holding one move: the 101 calls of one frame's step.
void ForeverLoopStep(benchmark::State& state) {
    ProgrammingScene s;
    ZR_BlocksStack& stack = s.foreverMoving();
    for (auto _ : state)
        stack.Execute();
}
BENCHMARK(ForeverLoopStep)->Unit(benchmark::kMicrosecond);

} // namespace
