#include "EngineCore/ZR_Block.h"
#include "EngineCore/ZR_BlockXML.h"
#include "EngineCore/ZR_BlocksSerializer.h"
#include "EngineCore/ZR_BlocksStack.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/InputField.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using namespace engine;
using namespace avicle;

namespace {

// A program of 1,000 blocks under one play trigger, in one of three shapes:
// - plain: 333 loops, each with two moves in its body (1 + 333 × 3), every move with a number
//   typed in;
// - with operations: 333 loops whose count is a sum dropped into the input, each with one move
//   in its body (1 + 333 × 3), so that a load restores 333 operations through the drag-and-drop
//   manager;
// - deep: 37 chains of 26 loops, each loop in the body of the one before, the last holding a
//   move (1 + 37 × 27): 28 levels of blocks.
enum class Shape { plain, withOperations, deep };
struct Program {
    explicit Program(Shape shape) : operations(shape == Shape::withOperations), deep(shape == Shape::deep) {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        envNode = h.find("Canvas/Environment/Content");
        env = envNode->getComponent<ZR_ProgrammingEnv>();
        drone = h.engine().findByName("Drone");
    }
    Node& block(const std::string& cls, Node* parent) {
        Node& b = h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)), parent);
        b.setName(cls);
        return b;
    }
    static Node& header(Node& b) { return *b.child(0)->child(0); }
    static Node& body(Node& b) { return *b.child(0)->child(1); }
    static void type(Node& b, int input, const std::string& text) {
        int seen = 0;
        for (const auto& item : header(b).children())
            if (auto* field = item->getComponent<InputField>(); field && seen++ == input) {
                field->typeAndEndEdit(text);
                return;
            }
    }
    // An operation in the first input of the block, where a drop puts it.
    Node& drop(Node& host, const std::string& cls) {
        Node& head = header(host);
        Node* input = nullptr;
        for (const auto& item : head.children())
            if (item->getComponent<InputField>()) {
                input = item.get();
                break;
            }
        Node& op = block(cls, &head);
        op.setSiblingIndex(input->siblingIndex());
        input->setActive(false);
        return op;
    }
    void build() {
        Node& t = block("ZR_Ins_WhenPlayClicked", envNode);
        for (int c = 0; deep && c < 37; ++c) {
            Node* at = &body(t);
            for (int d = 0; d < 26; ++d) {
                Node& loop = block("ZR_Ins_Repeat", at);
                type(loop, 0, "1");
                at = &body(loop);
            }
            type(block("ZR_Ins_MoveForward", at), 0, "3");
        }
        for (int i = 0; i < (deep ? 0 : 333); ++i) {
            Node& loop = block("ZR_Ins_Repeat", &body(t));
            if (operations) {
                Node& sum = drop(loop, "ZR_Op_Sum");
                type(sum, 0, "1");
                type(sum, 1, "2");
            }
            for (int m = 0; m < (operations ? 1 : 2); ++m)
                type(block("ZR_Ins_MoveForward", &body(loop)), 0, std::to_string(m + 1));
        }
        h.frames(deep ? 30 : 3);
        ZR_MainEventsManager::Instance().TriggerEvent(ZREventTypes::OnPointerUpEnd);
        h.frame();
    }
    int blocks() { return static_cast<int>(envNode->getComponentsInChildren<ZR_Block>(true).size()); }
    ZR_BlocksStack* stack() {
        auto* manager = ZR_ExecutionManager::Instance();
        if (!manager || manager->blocksStacksArray.size() != 1) return nullptr;
        return dynamic_cast<ZR_BlocksStack*>(manager->blocksStacksArray.front().get());
    }
    // Plays the program to its end: how far the drone went.
    float run() {
        ZR_BlocksStack* s = stack();
        if (!s) return -1.0f;
        const glm::vec3 from = drone->position();
        ZR_ExecutionManager::Instance()->Play();
        for (int i = 0; i < 100000 && (i < 2 || s->IsActive()); ++i)
            h.frame();
        return glm::length(drone->position() - from);
    }
    // Loads the file and steps frames until the last nested block is restored and the frame
    // after it, which lays out and shows the whole program, has run.
    [[gnu::noinline]] void load(const std::string& file) {
        ZR_BlocksSerializer::LoadCode(file, env);
        loadFrames = 1;
        for (; ZR_BlocksSerializer::PendingRestores() > 0; ++loadFrames)
            h.frame();
        h.frame();
    }
    // Every rectangle of the environment, in order: the same shape twice means the layout has
    // settled.
    std::vector<float> shape() const {
        std::vector<float> out;
        std::vector<const Node*> todo{envNode};
        while (!todo.empty()) {
            const Node* n = todo.back();
            todo.pop_back();
            if (const RectData* r = n->rect())
                out.insert(out.end(), {r->anchoredPosition.x, r->anchoredPosition.y, r->sizeDelta.x, r->sizeDelta.y});
            for (const auto& c : n->children())
                todo.push_back(c.get());
        }
        return out;
    }
    // Frames after a load until nothing of the environment moves or changes size any more.
    int framesUntilLaidOut() {
        std::vector<float> before = shape();
        for (int f = 0; f < 100; ++f) {
            h.frame();
            std::vector<float> now = shape();
            if (now == before) return f;
            before = std::move(now);
        }
        return 100;
    }
    void clear() {
        env->ClearBlocks();
        h.frame();
    }
    bool operations;
    bool deep;
    // Frames the last load took, the one after the last restore included.
    int loadFrames = 0;
    testing::Harness h;
    Node* envNode;
    ZR_ProgrammingEnv* env;
    Node* drone;
};

void SaveThousandBlocks(benchmark::State& state) {
    Program p(Shape::plain);
    p.build();
    const std::string file = (p.h.userDir() / "bench.ZR").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(ZR_BlocksSerializer::SaveCode(file, p.env));
}
BENCHMARK(SaveThousandBlocks)->Unit(benchmark::kMillisecond);

// The text of the saved 1,000-block program read into its records, straight from the text (as a
// load reads it) or through an XML document (what a load falls back to for texts of other forms).
void readThousandBlocks(benchmark::State& state, bool direct) {
    Program p(Shape::plain);
    p.build();
    const std::string text = ZR_BlocksSerializer::ProgramText(p.env);
    const auto pieces = ZR_BlocksSerializer::SplitPieces(text);
    for (auto _ : state)
        for (std::string_view piece : pieces)
            benchmark::DoNotOptimize(direct ? ZR_BlockXML::PlainTextToBlock(piece)
                                            : ZR_BlockXML::TextToBlock(piece));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    if (pieces.size() != 1 || !ZR_BlockXML::PlainTextToBlock(pieces[0]))
        state.SkipWithError("the saved program is not one block element that reads directly");
}
void ReadThousandBlocksDirect(benchmark::State& state) {
    readThousandBlocks(state, true);
}
BENCHMARK(ReadThousandBlocksDirect)->Unit(benchmark::kMillisecond);
void ReadThousandBlocksAsDocument(benchmark::State& state) {
    readThousandBlocks(state, false);
}
BENCHMARK(ReadThousandBlocksAsDocument)->Unit(benchmark::kMillisecond);

// Until every nested block is restored and shown; with `untilLaidOut`, also the frames after it
// in which the blocks' sizes still settle (counted once beforehand, as "settle"). Afterwards the
// loaded program must be the one saved: as many blocks, one stack as long, and the drone flies
// as far.
void loadThousandBlocks(benchmark::State& state, Shape shape, bool untilLaidOut = false) {
    Program p(shape);
    p.build();
    const int blocks = p.blocks();
    const std::size_t instructions = p.stack() ? p.stack()->InstructionsArray().size() : 0;
    const std::string file = (p.h.userDir() / "bench.ZR").string();
    ZR_BlocksSerializer::SaveCode(file, p.env);
    const float distance = p.run();
    p.clear();
    p.load(file);
    const int settle = p.framesUntilLaidOut();
    p.clear();
    for (auto _ : state) {
        p.load(file);
        if (untilLaidOut) p.h.frames(settle);
        state.PauseTiming();
        p.clear();
        state.ResumeTiming();
    }
    p.load(file);
    state.counters["frames"] = p.loadFrames;
    state.counters["settle"] = settle;
    if (blocks != 1000 || p.blocks() != blocks || !p.stack() || p.stack()->InstructionsArray().size() != instructions)
        state.SkipWithError(("the loaded program is not the saved one: " + std::to_string(blocks) + " blocks, " +
                             std::to_string(p.blocks()) + " loaded; " + std::to_string(instructions) + " instructions, " +
                             std::to_string(p.stack() ? p.stack()->InstructionsArray().size() : 0) + " loaded")
                                .c_str());
    else if (const float d = p.run(); distance < 100.0f || std::abs(d - distance) > 1e-3f * distance)
        state.SkipWithError(("the loaded program flies " + std::to_string(d) + ", the saved one " +
                             std::to_string(distance))
                                .c_str());
}

void LoadThousandBlocks(benchmark::State& state) {
    loadThousandBlocks(state, Shape::plain);
}
BENCHMARK(LoadThousandBlocks)->Unit(benchmark::kMillisecond);

void LoadThousandBlocksUntilLaidOut(benchmark::State& state) {
    loadThousandBlocks(state, Shape::plain, true);
}
BENCHMARK(LoadThousandBlocksUntilLaidOut)->Unit(benchmark::kMillisecond);

void LoadThousandBlocksWithOperations(benchmark::State& state) {
    loadThousandBlocks(state, Shape::withOperations);
}
BENCHMARK(LoadThousandBlocksWithOperations)->Unit(benchmark::kMillisecond);

void LoadThousandBlocksNestedDeep(benchmark::State& state) {
    loadThousandBlocks(state, Shape::deep);
}
BENCHMARK(LoadThousandBlocksNestedDeep)->Unit(benchmark::kMillisecond);

} // namespace
