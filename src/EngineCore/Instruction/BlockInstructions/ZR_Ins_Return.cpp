#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Return.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_Return::reflect(Reflector&) {}

void ZR_Ins_Return::Function() {
    if (I_ZR_BlocksStack* stack = BlocksStack()) stack->SetPointer(9999);
}

} // namespace avicle
