/*
 * Switches the water emitter, with the space bar and ToggleSpray both ending in Spray, which keeps
 * the flag and the emitter in step.
 */
#include "missions/WaterSpray.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/ParticleSystem.h"

namespace avicle {

using namespace engine;

void WaterSpray::reflect(Reflector& r) {
    r.ref("water", water);
    r.field("spraying", spraying);
    r.method("ToggleSpray", &WaterSpray::ToggleSpray);
    r.method("Spray", &WaterSpray::Spray);
}

// Applies the initial flag, so the emitter starts in the state that spraying names.
void WaterSpray::Start() {
    Spray(spraying);
}

void WaterSpray::Update() {
    if (Input::getKeyDown(KeyCode::Space)) ToggleSpray();
}

void WaterSpray::ToggleSpray() {
    Spray(!spraying);
}

void WaterSpray::Spray(bool on) {
    // The flag is recorded even when no emitter is found.
    spraying = on;
    auto* emitter = water ? water->getComponent<ParticleSystem>() : nullptr;
    if (!emitter) return;
    if (on)
        emitter->play();
    else
        emitter->stop();
}

} // namespace avicle
