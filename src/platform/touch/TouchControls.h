#pragma once

#include "platform/core/EngineModule.h"
#include "platform/input/KeyCode.h"

#include <array>

namespace engine {

// What the on-screen controls of one engine hold: each key is held for the input while at least
// one control holds it.
class TouchControls : public EngineModule {
public:
    explicit TouchControls(Engine& engine) : EngineModule(engine) {}
    void hold(KeyCode key);
    void release(KeyCode key);
    int holders(KeyCode key) const;

private:
    std::array<int, kKeyCodeLimit> holds_{};
};

} // namespace engine
