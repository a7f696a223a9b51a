// One physics step with one moving body among 2,000 static boxes (goal: under 50 µs), and 1,000
// raycasts into the same scene (goal: under 2 ms).
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/Harness.h"

#include <benchmark/benchmark.h>
#include <cmath>

using namespace engine;

namespace {

// A 45 × 45 grid of boxes (2,025) with their tops at y = 0.5, and a drone skimming over them.
struct City {
    testing::Harness h{testing::HarnessOptions{0.02}};
    Rigidbody* drone = nullptr;

    City() {
        for (int i = 0; i < 45; ++i)
            for (int j = 0; j < 45; ++j) {
                Node& n = h.root("Box");
                n.setPosition({float(i) * 2.0f, 0.0f, float(j) * 2.0f});
                n.addComponent<BoxCollider>()->size = {1.8f, 1.0f, 1.8f};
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
