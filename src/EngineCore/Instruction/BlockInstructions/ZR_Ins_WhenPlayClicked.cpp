/*
 * Activates its stack when the Play event arrives, if it has one; the section itself runs only
 * when Function is called.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenPlayClicked.h"

#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_WhenPlayClicked::reflect(Reflector&) {}

void ZR_Ins_WhenPlayClicked::OnButtonPlay() {
    if (I_ZR_BlocksStack* stack = BlocksStack()) stack->SetIsActive(true);
}

void ZR_Ins_WhenPlayClicked::Function() {
    ExecuteSection(0);
}

} // namespace avicle
