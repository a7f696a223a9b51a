/*
 * Turns the target about the axis named by input 0 through the angle in input 1, then passes
 * control on.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RotateAxis.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"

namespace avicle {

using namespace engine;

void ZR_Ins_RotateAxis::reflect(Reflector& r) {
    r.field("_axisString", _axisString);
}

void ZR_Ins_RotateAxis::Function() {
    if (Node* t = targetNode()) {
        _axisString = inputText(0);
        // The match is exact, so a text other than the two tested here means the Y axis.
        const glm::vec3 axis = _axisString == "X axis"   ? glm::vec3(1, 0, 0)
                               : _axisString == "Z axis" ? glm::vec3(0, 0, 1)
                                                         : glm::vec3(0, 1, 0);
        // Multiplying on the right applies the turn in the target's own frame.
        turnTargetLocal(*t, t->localRotation() * math::angleAxis(inputNumber(1), axis));
    }
    ExecuteNextInstruction();
}

} // namespace avicle
