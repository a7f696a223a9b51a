/*
 * Moves the target against its forward direction by the first input, in one call; a negative input
 * moves it forward.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveBackward.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_MoveBackward::reflect(Reflector&) {}

void ZR_Ins_MoveBackward::Function() {
    if (Node* t = targetNode()) {
        const float d = inputNumber(0);
        moveTarget(*t, targetForward(*t) * -d);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
