/*
 * Places the target at the point given by inputs 0, 1 and 2 as x, y and z, then passes control on.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_TranslateToPosition.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_TranslateToPosition::reflect(Reflector&) {}

void ZR_Ins_TranslateToPosition::Function() {
    if (Node* t = targetNode()) placeTarget(*t, {inputNumber(0), inputNumber(1), inputNumber(2)});
    ExecuteNextInstruction();
}

} // namespace avicle
