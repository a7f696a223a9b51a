/*
 * Draws numbers from one generator; the static calls forward to the current engine's, so they
 * share its sequence.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace engine {

void RandomSource::seedAnew() {
    std::random_device device;
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined.
    seed((static_cast<std::uint64_t>(device()) << 32) ^ device());
}

float RandomSource::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(gen_);
}

float RandomSource::range(float min, float max) {
    if (max < min) std::swap(min, max);
    if (min == max) return min;
    return std::uniform_real_distribution<float>(min, max)(gen_);
}

int RandomSource::range(int min, int max) {
    // An empty range returns before drawing, so the sequence does not advance.
    if (max <= min) return min;
    // The distribution includes both ends, hence `max - 1`: range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(gen_);
}

float Random::value() {
    return Engine::current()->random().value();
}
float Random::range(float min, float max) {
    return Engine::current()->random().range(min, max);
}
int Random::range(int min, int max) {
    return Engine::current()->random().range(min, max);
}
void Random::initState(std::uint64_t seed) {
    Engine::current()->random().seed(seed);
}

} // namespace engine
