#pragma once

#include <cstdint>

namespace engine {

// The clock of one engine. Game time is scaled by `timeScale`; during a physics step
// `deltaTime` reads the fixed step, as the physics-step callbacks expect.
struct TimeState {
    double time = 0.0;
    double unscaledTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double fixedDeltaTime = 0.02;
    double fixedTime = 0.0;
    double timeScale = 1.0;
    // A single frame never advances game time by more than this, so a stall cannot run an
    // avalanche of physics steps.
    double maximumDeltaTime = 1.0 / 3.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
};

// The game's view of the current engine's clock.
class Time {
public:
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::uint64_t frameCount();
};

} // namespace engine
