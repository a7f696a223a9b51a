#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Random.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Random::reflect(Reflector&) {}

std::string ZR_Op_Random::Operation() {
    const ZR_InputValues _v0 = inputValues(0), _v1 = inputValues(1);
    if (_v0.isText || _v1.isText) return "0";
    return ZR_Number::Format(Random::range(_v0.floatValue, _v1.floatValue));
}

} // namespace avicle
