/*
 * Turns the target 90 degrees about _axis, taken in its own frame, with the sign chosen by input
 * 0.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_TurnDirection.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"

namespace avicle {

using namespace engine;

void ZR_Ins_TurnDirection::reflect(Reflector& r) {
    r.field("_axis", _axis);
}

void ZR_Ins_TurnDirection::Function() {
    if (Node* t = targetNode()) {
        const std::string direction = inputText(0);
        // The match is exact: a text other than these two leaves the rotation alone, and control
        // still passes on.
        if (direction == "Left")
            turnTargetLocal(*t, t->localRotation() * math::angleAxis(-90.0f, _axis));
        else if (direction == "Right")
            turnTargetLocal(*t, t->localRotation() * math::angleAxis(90.0f, _axis));
    }
    ExecuteNextInstruction();
}

} // namespace avicle
