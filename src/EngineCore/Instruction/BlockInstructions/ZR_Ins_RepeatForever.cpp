/*
 * Runs its section on each call and never calls ExecuteNextInstruction, so nothing here ends the
 * loop.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_RepeatForever.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_RepeatForever::reflect(Reflector&) {}

void ZR_Ins_RepeatForever::Function() {
    ExecuteSection(0);
}

} // namespace avicle
