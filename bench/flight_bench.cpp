#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/testing/Harness.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The flight model's work of one physics step for one drone (its FixedUpdate: speed caps,
// command easing, the force steps, the model's tilt), without the physics engine's own step.
void FlightModelStep(benchmark::State& state) {
    avicle::registerAll();
    testing::Harness h;
    Node& drone = h.engine().instantiate(*h.engine().resources().loadTemplate("Drones/Drone"));
    drone.setPosition({0, 50, 0});
    h.keyDown(KeyCode::W);
    h.keyDown(KeyCode::D);
    h.keyDown(KeyCode::L);
    h.frames(10);
    auto* flight = drone.getComponent<avicle::DroneMovement>();
    h.engine().time().deltaTime = 0.02;
    for (auto _ : state) {
        flight->FixedUpdate();
        benchmark::DoNotOptimize(flight->upForce);
    }
}
BENCHMARK(FlightModelStep);

} // namespace
