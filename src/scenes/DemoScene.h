#pragma once

#include "platform/core/Component.h"

namespace avicle {

// The headless tour's narrator: it tells what the engine does with it (its creation, its first
// frame, a routine that waits, a value kept in the settings store across runs).
class DemoNarrator : public engine::Component {
    ENGINE_COMPONENT(DemoNarrator)
public:
    int blinks = 3;
    float blinkSeconds = 0.5f;
    int runs = 0;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Done();

private:
    engine::Routine Blink();
};

void registerDemoScene();

} // namespace avicle
