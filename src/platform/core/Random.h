#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random generator; scripts seed it so that runs repeat exactly. It starts from
// the same fixed seed in every process, so a session of play seeds it anew (`seedAnew`): two
// players of one online room would otherwise draw the same numbers, their drones spawning at
// the same point.
class RandomSource {
public:
    void seed(std::uint64_t s) { gen_.seed(s); }
    // A seed of the device's own randomness.
    void seedAnew();
    // In [0, 1].
    float value();
    // In [min, max] for floats.
    float range(float min, float max);
    // In [min, max) for integers; `min` when the range is empty.
    int range(int min, int max);

private:
    std::mt19937_64 gen_{12345};
};

// The game's view of the current engine's generator.
class Random {
public:
    static float value();
    static float range(float min, float max);
    static int range(int min, int max);
    static void initState(std::uint64_t seed);
};

} // namespace engine
