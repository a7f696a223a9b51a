/*
 * Moves the target along its forward direction by the first input, in one call; without a target
 * it just passes control on.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveForward.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_MoveForward::reflect(Reflector&) {}

void ZR_Ins_MoveForward::Function() {
    if (Node* t = targetNode()) {
        const float d = inputNumber(0);
        moveTarget(*t, targetForward(*t) * d);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
