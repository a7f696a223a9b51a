#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Return.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void ZR_Ins_Return::reflect(Reflector&) {}

void ZR_Ins_Return::Function() {
    // Far past the end, however long the program: the stack ends this run at the end of its step.
    if (I_ZR_BlocksStack* stack = BlocksStack())
        stack->SetPointer(std::max(9999, static_cast<int>(stack->InstructionsArray().size())));
}

} // namespace avicle
