#include "EngineCore/ZR_MainEventsManager.h"
#include "editor/ZR_DragBlock.h"
#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Raycaster.h"
#include "editor/ZR_SpotBlockBody.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BlockTemplates.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace avicle;

namespace {

// "Programming" with 1,000 blocks in its environment: 50 stacks of a trigger, a repeat and 18
// moves and go-tos, about 3,000 drop spots; one more move block is being dragged.
struct BusyEditor {
    BusyEditor() {
        registerAll();
        ZR_MainEventsManager::Reset();
        h.loadScene("Programming");
        env = h.find("Canvas/Environment/Content");
        for (int s = 0; s < 50; ++s) {
            Node& t = block("ZR_Ins_WhenPlayClicked", env);
            setAnchoredPosition(t, {40.0f + (s % 5) * 400.0f, -40.0f - (s / 5) * 180.0f});
            Node& loop = block("ZR_Ins_Repeat", &body(t));
            for (int i = 0; i < 18; ++i)
                block(i % 2 ? "ZR_Ins_TranslateToPosition" : "ZR_Ins_MoveForward", &body(loop));
        }
        dragged = &block("ZR_Ins_MoveUp", env);
        h.frames(3);
        manager = ZR_DragDropManager::Instance();
        raycaster = dynamic_cast<ZR_Raycaster*>(manager->Raycaster());
        drag = dragged->getComponent<ZR_DragBlock>();
        drag->OnPointerDown();
        dragged->setParent(manager->DraggedObjectsTransform(), true);
        // Two places a drag goes back and forth between: over two bodies far apart.
        for (Node* target : {env->child(3), env->child(40)})
            places.push_back(target->child(0)->child(1)->position());
    }
    Node& block(const std::string& cls, Node* parent) {
        return h.engine().instantiate(*h.engine().resources().loadTemplate(blockTemplatePath(cls)), parent);
    }
    static Node& body(Node& b) { return *b.child(0)->child(1); }

    testing::Harness h;
    Node* env = nullptr;
    Node* dragged = nullptr;
    ZR_DragDropManager* manager = nullptr;
    ZR_Raycaster* raycaster = nullptr;
    ZR_DragBlock* drag = nullptr;
    std::vector<glm::vec3> places;
};

// What a frame of dragging a block costs the editor: the nearest-spot search over every spot
// and the ghost moved to the spot found.
void DragFrameSpotSearchAndGhost(benchmark::State& state) {
    BusyEditor e;
    Node* ghost = e.manager->GhostBlockTransform();
    std::size_t i = 0;
    for (auto _ : state) {
        e.dragged->setPosition(e.places[i++ % 2]);
        I_ZR_Spot* spot = e.raycaster->FindClosestSpotForBlock(*e.drag, e.manager->detectionDistance);
        if (auto* body = dynamic_cast<ZR_SpotBlockBody*>(spot)) {
            ghost->setParent(body->Transform(), true);
            ghost->setLocalScale(glm::vec3(1.0f));
            ghost->setActive(true);
            ghost->setSiblingIndex(0);
        }
        benchmark::DoNotOptimize(spot);
    }
    state.counters["spots"] = static_cast<double>(e.manager->SpotsList().size());
}
BENCHMARK(DragFrameSpotSearchAndGhost)->Unit(benchmark::kMicrosecond);

// A whole engine frame while the pointer drags that block across the workspace.
void DragFrameWholeEngine(benchmark::State& state) {
    BusyEditor e;
    const glm::vec2 grip{600, 400};
    e.dragged->setParent(e.env, true);
    setAnchoredPosition(*e.dragged, {200, -300});
    e.h.frames(2);
    const glm::vec3 p = e.dragged->position();
    e.h.pointerDown(0, {p.x + 10, p.y - 10});
    e.h.frames(2);
    int step = 0;
    for (auto _ : state) {
        e.h.pointerMove(grip + glm::vec2(static_cast<float>(step % 200), static_cast<float>((step / 200) % 2) * 30.0f));
        ++step;
        e.h.frame();
    }
    e.h.pointerUp(0, grip);
    state.counters["spots"] = static_cast<double>(e.manager->SpotsList().size());
}
BENCHMARK(DragFrameWholeEngine)->Unit(benchmark::kMicrosecond);

} // namespace
