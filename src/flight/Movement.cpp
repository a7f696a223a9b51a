/*
 * Moves its node each frame by movementVector times the frame time, which makes the vector a
 * velocity per second.
 */
#include "flight/Movement.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

void Movement::reflect(engine::Reflector& r) {
    r.field("movementVector", movementVector);
}

void Movement::Update() {
    node().setPosition(node().position() + movementVector * engine::Time::deltaTime());
}

} // namespace avicle
