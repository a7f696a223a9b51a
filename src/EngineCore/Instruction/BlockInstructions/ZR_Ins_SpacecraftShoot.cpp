/*
 * Calls Shoot when the target object is a spacecraft; with another kind of target, or none, it
 * just passes control on.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SpacecraftShoot.h"

#include "EngineCore/ZR_TargetObjectSpacecraft3D.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SpacecraftShoot::reflect(Reflector&) {}

void ZR_Ins_SpacecraftShoot::Function() {
    if (auto* craft = dynamic_cast<ZR_TargetObjectSpacecraft3D*>(TargetObject())) craft->Shoot();
    ExecuteNextInstruction();
}

} // namespace avicle
