// The physics world's cost per frame where a drone flies among many static boxes, the first
// frame after such a scene is loaded and its teardown, one step among 2,000 boxes and 1,000
// raycasts into them.
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

using namespace engine;

namespace {

BoxCollider& addBox(Node& n, glm::vec3 size, bool trigger = false) {
    auto* box = n.addComponent<BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(trigger);
    return *box;
}

// --- a drone among boxes ---------------------------------------------------------------------

// Holds the drone up against gravity, pushes it forward along its own axis and eases its speed
// back to 10 m/s when it is faster, as the flight model does.
class Pusher : public Component {
    ENGINE_COMPONENT(Pusher)
public:
    Rigidbody* body = nullptr;

    void Awake() override { body = getComponent<Rigidbody>(); }
    void FixedUpdate() override {
        const float dt = 0.02f;
        body->addForce({0.0f, body->mass * 9.8f, 0.0f});
        body->addRelativeForce({0.0f, 0.0f, 500.0f});
        const glm::vec3 v = body->velocity();
        const float speed = glm::length(v);
        if (speed > 10.0f) body->setVelocity(v * (math::lerp(speed, 10.0f, 5.0f * dt) / speed));
    }
};

// Counts the bodies that enter its gate.
class GateCounter : public Component {
    ENGINE_COMPONENT(GateCounter)
public:
    static inline int entered = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.attachedRigidbody()) ++entered;
    }
};

constexpr int kFrames = 3000;

// `boxes` static boxes 4 × 20 × 4 m in rows of `rowWidth`, 12 m apart; ten gates along the
// drone's way; the drone, a 40 kg box, 25 m above the box tops.
void buildDroneScene(Scene& scene, int boxes, int rowWidth) {
    for (int i = 0; i < boxes; ++i) {
        Node& n = scene.createNode("Box");
        n.setPosition({float(i % rowWidth) * 12.0f - 300.0f, 10.0f, float(i / rowWidth) * 12.0f + 40.0f});
        addBox(n, {4.0f, 20.0f, 4.0f});
    }
    for (int k = 0; k < 10; ++k) {
        Node& gate = scene.createNode("Gate");
        gate.setPosition({0.0f, 30.0f, 20.0f * float(k)});
        addBox(gate, {6.0f, 6.0f, 1.0f}, true);
        gate.addComponent<GateCounter>();
    }
    Node& drone = scene.createNode("Drone");
    drone.setPosition({0.0f, 30.0f, -5.0f});
    addBox(drone, {1.0f, 0.3f, 1.0f});
    drone.addComponent<Rigidbody>()->mass = 40.0f;
    drone.addComponent<Pusher>();
}

SceneRegistry droneScenes() {
    SceneRegistry scenes;
    scenes.add("Empty", [](Scene&) {});
    scenes.add("Alone", [](Scene& s) { buildDroneScene(s, 0, 50); });
    scenes.add("Among2000", [](Scene& s) { buildDroneScene(s, 2000, 50); });
    scenes.add("Among20000", [](Scene& s) { buildDroneScene(s, 20000, 200); });
    return scenes;
}

// A whole engine frame, one 1/50 s physics step in it, for the 3,000 frames of a flight; the
// time per frame is the time per item. `gates` counts the gates the drone went through.
void runDroneFrames(benchmark::State& state, const char* sceneName) {
    SceneRegistry scenes = droneScenes();
    testing::Harness h{testing::HarnessOptions{0.02, &scenes}};
    for (auto _ : state) {
        state.PauseTiming();
        h.loadScene(sceneName);
        h.frame();
        GateCounter::entered = 0;
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i)
            h.frame();
        state.PauseTiming();
        state.counters["gates"] = GateCounter::entered;
        h.loadScene("Empty");
        h.frame();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void DroneFrameAlone(benchmark::State& state) {
    runDroneFrames(state, "Alone");
}
BENCHMARK(DroneFrameAlone)->Unit(benchmark::kMillisecond);

void DroneFrameAmong2000Boxes(benchmark::State& state) {
    runDroneFrames(state, "Among2000");
}
BENCHMARK(DroneFrameAmong2000Boxes)->Unit(benchmark::kMillisecond);

void DroneFrameAmong20000Boxes(benchmark::State& state) {
    runDroneFrames(state, "Among20000");
}
BENCHMARK(DroneFrameAmong20000Boxes)->Unit(benchmark::kMillisecond);

// The first frame after the scene of 20,000 boxes is loaded: every collider taken into the
// world and its first step.
void FirstFrameAmong20000Boxes(benchmark::State& state) {
    SceneRegistry scenes = droneScenes();
    testing::Harness h{testing::HarnessOptions{0.02, &scenes}};
    for (auto _ : state) {
        state.PauseTiming();
        h.loadScene("Empty");
        h.frame();
        h.loadScene("Among20000");
        state.ResumeTiming();
        h.frame();
    }
}
BENCHMARK(FirstFrameAmong20000Boxes)->Unit(benchmark::kMillisecond);

// Loading the scene of 20,000 boxes over an empty one: the nodes built, every collider taken
// into the world.
void LoadOf20000Boxes(benchmark::State& state) {
    SceneRegistry scenes = droneScenes();
    testing::Harness h{testing::HarnessOptions{0.02, &scenes}};
    for (auto _ : state) {
        state.PauseTiming();
        h.loadScene("Empty");
        h.frame();
        state.ResumeTiming();
        h.loadScene("Among20000");
    }
}
BENCHMARK(LoadOf20000Boxes)->Unit(benchmark::kMillisecond);

// Loading an empty scene over the 20,000 boxes: every node destroyed, every collider out of the
// world.
void TeardownOf20000Boxes(benchmark::State& state) {
    SceneRegistry scenes = droneScenes();
    testing::Harness h{testing::HarnessOptions{0.02, &scenes}};
    for (auto _ : state) {
        state.PauseTiming();
        h.loadScene("Among20000");
        h.frame();
        state.ResumeTiming();
        h.loadScene("Empty");
    }
}
BENCHMARK(TeardownOf20000Boxes)->Unit(benchmark::kMillisecond);

// --- one body over a grid of boxes -----------------------------------------------------------

// A 45 × 45 grid of boxes (2,025) with their tops at y = 0.5, and a drone skimming over them.
struct City {
    testing::Harness h{testing::HarnessOptions{0.02}};
    Rigidbody* drone = nullptr;

    City() {
        for (int i = 0; i < 45; ++i)
            for (int j = 0; j < 45; ++j) {
                Node& n = h.root("Box");
                n.setPosition({float(i) * 2.0f, 0.0f, float(j) * 2.0f});
                addBox(n, {1.8f, 1.0f, 1.8f});
            }
        Node& d = h.root("Drone");
        d.setPosition({44.0f, 0.95f, 44.0f});
        d.addComponent<SphereCollider>();
        drone = d.addComponent<Rigidbody>();
        drone->useGravity = false;
        h.frame();
    }
    PhysicsWorld& world() { return h.engine().module<PhysicsWorld>(); }
};

void BM_StepOneBodyAmong2000Boxes(benchmark::State& state) {
    City city;
    PhysicsWorld& world = city.world();
    int step = 0;
    for (auto _ : state) {
        // Circles over the boxes, pressed down onto their tops, so that it always has contacts.
        const float a = float(step++) * 0.02f;
        city.drone->setVelocity({std::cos(a) * 8.0f, -1.0f, std::sin(a) * 8.0f});
        world.step(0.02f);
    }
    benchmark::DoNotOptimize(city.drone->position());
}
BENCHMARK(BM_StepOneBodyAmong2000Boxes)->Unit(benchmark::kMicrosecond);

void BM_ThousandRaycasts(benchmark::State& state) {
    City city;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            // Downward rays over the grid and slanted ones across it.
            const float x = float((i * 37) % 90), z = float((i * 53) % 90);
            const Ray ray = i % 2 ? Ray{{x, 20.0f, z}, {0.0f, -1.0f, 0.0f}}
                                  : Ray{{-5.0f, 0.2f, z}, glm::normalize(glm::vec3(1.0f, 0.0f, 0.3f))};
            RaycastHit hit;
            hits += Physics::raycast(ray, hit, 200.0f);
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_ThousandRaycasts)->Unit(benchmark::kMicrosecond);

void BM_SyncTransformsOf2000Boxes(benchmark::State& state) {
    City city;
    PhysicsWorld& world = city.world();
    for (auto _ : state)
        world.syncTransforms();
}
BENCHMARK(BM_SyncTransformsOf2000Boxes)->Unit(benchmark::kMicrosecond);

} // namespace
