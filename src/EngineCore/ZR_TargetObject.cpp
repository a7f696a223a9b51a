/*
 * Reflects no fields: the environment link is set at run time.
 */
#include "EngineCore/ZR_TargetObject.h"

#include "EngineCore/I_ZR_ProgrammingEnv.h"
#include "platform/core/Reflection.h"

namespace avicle {

void ZR_TargetObject::reflect(engine::Reflector&) {}

} // namespace avicle
