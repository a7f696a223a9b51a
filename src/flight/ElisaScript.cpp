/*
 * Spins a set of propeller nodes by writing their local rotation from one shared running angle.
 * Awake looks up the movement component, and Update reads that component's key bindings to choose
 * between the two speeds. The angle carries over from frame to frame, so a change of speed alters
 * how fast it grows without making the propellers jump. If no movement component is found, the
 * idle speed applies.
 */
#include "flight/ElisaScript.h"

#include "flight/DroneMovementScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Euler.h"

namespace avicle {

using namespace engine;

void ElisaScript::reflect(Reflector& r) {
    r.field("elisa", elisa);
    r.field("idleRotationSpeed", idleRotationSpeed);
    r.field("movingRotationSpeed", movingRotationSpeed);
    r.field("elisaAngle", elisaAngle);
    r.field("spinDifference", spinDifference);
    r.field("currentYRotation", currentYRotation);
    r.field("rotationSpeed", rotationSpeed);
    r.ref("droneMovementScript", droneMovementScript);
}

void ElisaScript::Awake() {
    droneMovementScript = getComponent<DroneMovementScript>();
}

void ElisaScript::Update() {
    bool moving = false;
    if (const DroneMovementScript* m = droneMovementScript.get()) {
        // Only the devices' own keys: on a touch screen the propellers idle.
        InputSystem& input = Input::system();
        moving = input.getKeyOnDevice(m->forward) || input.getKeyOnDevice(m->leftward) ||
                 input.getKeyOnDevice(m->rightward) || input.getKeyOnDevice(m->upward) ||
                 input.getKeyOnDevice(m->downward) || input.getKeyOnDevice(m->downButton);
    }
    rotationSpeed = moving ? movingRotationSpeed : idleRotationSpeed;
    // Scaling by the frame time keeps the spin independent of frame rate: at 2000 and a 0.02 s
    // frame the angle grows by 40.
    currentYRotation += Time::deltaTime() * rotationSpeed;
    const float z = node().rotation().z;
    for (std::size_t i = 0; i < elisa.size(); ++i) {
        if (!elisa[i]) continue;
        // Odd indices get the negated angle while spinDifference is set. The index counts empty
        // entries too, so a missing propeller does not flip the ones after it.
        const float y = spinDifference && i % 2 == 1 ? -currentYRotation : currentYRotation;
        elisa[i]->setLocalRotation(math::fromEuler(elisaAngle, y, z));
    }
}

} // namespace avicle
