/*
 * Gives the game float views of the current engine's double-precision TimeState. Each call looks
 * up the engine afresh, so values follow whichever engine is current.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

namespace engine {

namespace {
// Needs a current engine, as the pointer is dereferenced directly.
TimeState& now() {
    return Engine::current()->time();
}
} // namespace

float Time::time() {
    return static_cast<float>(now().time);
}
float Time::deltaTime() {
    return static_cast<float>(now().deltaTime);
}
float Time::unscaledTime() {
    return static_cast<float>(now().unscaledTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(now().unscaledDeltaTime);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(now().fixedDeltaTime);
}
float Time::fixedTime() {
    return static_cast<float>(now().fixedTime);
}
float Time::timeScale() {
    return static_cast<float>(now().timeScale);
}
void Time::setTimeScale(float scale) {
    // Negative scales become 0, so setTimeScale(-2) stops game time, not reverses it.
    now().timeScale = scale < 0.0f ? 0.0f : scale;
}
std::uint64_t Time::frameCount() {
    return now().frameCount;
}

} // namespace engine
