#include "EngineCore/ZR_BlockSectionHeader.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/InputField.h"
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
    // Types `text` into the n-th text input of a block's first header.
    static void type(Node& b, const std::string& text, int n = 0) {
        int seen = 0;
        for (const auto& item : b.child(0)->child(0)->children())
            if (auto* field = item->getComponent<InputField>())
                if (item->activeSelf() && seen++ == n) field->typeAndEndEdit(text);
    }
    std::vector<Node*> envChildren() {
        std::vector<Node*> out;
        for (const auto& c : env->children())
            out.push_back(c.get());
        return out;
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

// --- the figures the block engine is held to ----------------------------------------------

// when play clicked { repeat N { move forward 0.001 } }, from the templates, run frame by frame
// through the execution manager until it ends. One item is one pass of the loop: the repeat's
// bookkeeping plus one chained move.
constexpr int kPasses = 100000;

void runRepeatMoveForward(benchmark::State& state, bool withTarget) {
    ProgrammingScene s;
    Node& t = s.block("ZR_Ins_WhenPlayClicked", nullptr);
    Node& loop = s.block("ZR_Ins_Repeat", &ProgrammingScene::body(t));
    Node& move = s.block("ZR_Ins_MoveForward", &ProgrammingScene::body(loop));
    s.type(loop, std::to_string(kPasses));
    s.type(move, "0.001");
    s.h.frame();
    auto& stack = *t.getComponent<ZR_BlocksStack>();
    ZR_ExecutionManager& manager = *ZR_ExecutionManager::Instance();
    if (!withTarget) {
        stack.SetTargetObject(nullptr);
        ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
    }
    for (auto _ : state) {
        manager.Play();
        while (stack.IsActive())
            manager.Update();
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}

void RepeatMoveForwardPass(benchmark::State& state) {
    runRepeatMoveForward(state, true);
}
BENCHMARK(RepeatMoveForwardPass)->Unit(benchmark::kMillisecond);

// The same without a target: the moves do nothing, what is left is the dispatch.
void RepeatMoveForwardPassDispatchOnly(benchmark::State& state) {
    runRepeatMoveForward(state, false);
}
BENCHMARK(RepeatMoveForwardPassDispatchOnly)->Unit(benchmark::kMillisecond);

// The timed part on its own, so that a profiler can be told to count it alone
// (valgrind --tool=callgrind --toggle-collect='*createTimed*').
__attribute__((noinline)) void createTimed(ProgrammingScene& s, Node* tpl) {
    for (int i = 0; i < 1000; ++i)
        s.h.engine().instantiate(*tpl, s.env);
    s.h.frame();
}
// Creating 1,000 blocks in the environment and their first frame, where they register.
void Create1000Blocks(benchmark::State& state) {
    ProgrammingScene s;
    s.h.frame();
    Node* tpl = s.h.engine().resources().loadTemplate(blockTemplatePath("ZR_Ins_MoveForward"));
    for (auto _ : state) {
        createTimed(s, tpl);
        state.PauseTiming();
        for (Node* b : std::vector<Node*>(s.envChildren()))
            s.h.engine().destroyImmediate(b);
        s.h.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(Create1000Blocks)->Unit(benchmark::kMillisecond);

// An idle frame of the Programming scene holding a program of 1,000 blocks: ten play triggers,
// each with a repeat around 98 moves. Nothing runs and nothing changes.
void IdleFrameWith1000Blocks(benchmark::State& state) {
    ProgrammingScene s;
    for (int k = 0; k < 10; ++k) {
        Node& t = s.block("ZR_Ins_WhenPlayClicked", nullptr);
        Node& loop = s.block("ZR_Ins_Repeat", &ProgrammingScene::body(t));
        for (int i = 0; i < 98; ++i)
            s.block("ZR_Ins_MoveForward", &ProgrammingScene::body(loop));
    }
    s.h.frames(30); // laid out: from here on nothing changes
    for (auto _ : state)
        s.h.frame();
}
BENCHMARK(IdleFrameWith1000Blocks)->Unit(benchmark::kMicrosecond);

// An idle frame with a program nested 400 levels deep (repeat in repeat in ...), laid out.
void IdleFrameWith400NestingLevels(benchmark::State& state) {
    ProgrammingScene s;
    Node* parent = &ProgrammingScene::body(s.block("ZR_Ins_WhenPlayClicked", nullptr));
    for (int i = 0; i < 400; ++i)
        parent = &ProgrammingScene::body(s.block("ZR_Ins_Repeat", parent));
    s.h.frames(1000); // the sizes climb a level a frame; from here on nothing changes
    for (auto _ : state)
        s.h.frame();
}
BENCHMARK(IdleFrameWith400NestingLevels)->Unit(benchmark::kMicrosecond);

// An idle frame of the scene without blocks, for comparison.
void IdleFrameEmpty(benchmark::State& state) {
    ProgrammingScene s;
    s.h.frames(3);
    for (auto _ : state)
        s.h.frame();
}
BENCHMARK(IdleFrameEmpty)->Unit(benchmark::kMicrosecond);

// A move whose distance is 20 sums nested in one another (1 + (1 + (... (1 + 1)))): one read
// of that input.
void ReadOf20NestedSums(benchmark::State& state) {
    ProgrammingScene s;
    Node& move = s.block("ZR_Ins_MoveForward", nullptr);
    Node* host = &move;
    for (int i = 0; i < 20; ++i) {
        Node& header = *host->child(0)->child(0);
        Node& input = *header.child(1);
        Node& sum = s.block("ZR_Op_Sum", &header);
        sum.setSiblingIndex(input.siblingIndex());
        input.setActive(false);
        s.type(sum, "1", 1);
        s.type(sum, "1", 0);
        header.getComponent<ZR_BlockSectionHeader>()->UpdateInputsArray();
        host = &sum;
    }
    s.h.frame();
    auto* header = move.child(0)->child(0)->getComponent<ZR_BlockSectionHeader>();
    header->UpdateInputsArray();
    I_ZR_BlockSectionHeaderInput* input = header->InputsArray().at(0).get();
    if (input->InputValues().floatValue != 21.0f) state.SkipWithError("the sums do not add up");
    for (auto _ : state)
        benchmark::DoNotOptimize(input->InputValues());
}
BENCHMARK(ReadOf20NestedSums)->Unit(benchmark::kMicrosecond);

} // namespace
