/*
 * Reads input 0 afresh on each call, so a condition that is true at the start skips the section
 * altogether.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RepeatUntil.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_RepeatUntil::reflect(Reflector&) {}

void ZR_Ins_RepeatUntil::Function() {
    if (!ZR_Number::IsTrue(inputText(0)))
        ExecuteSection(0);
    else
        ExecuteNextInstruction();
}

} // namespace avicle
