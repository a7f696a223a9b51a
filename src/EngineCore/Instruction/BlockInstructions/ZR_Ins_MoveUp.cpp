/*
 * Shifts the target by input 0 along the vector targetUp gives, then passes control on whether or
 * not a target exists.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_MoveUp.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_MoveUp::reflect(Reflector&) {}

void ZR_Ins_MoveUp::Function() {
    if (Node* t = targetNode()) {
        const float d = inputNumber(0);
        moveTarget(*t, targetUp(*t) * d);
    }
    ExecuteNextInstruction();
}

} // namespace avicle
