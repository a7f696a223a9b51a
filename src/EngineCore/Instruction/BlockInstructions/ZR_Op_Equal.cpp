#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Equal.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Equal::reflect(Reflector&) {}

std::string ZR_Op_Equal::Operation() {
    const ZR_InputValues _v0 = inputValues(0), _v1 = inputValues(1);
    // Texts are equal when their characters are, letter case counting.
    if (_v0.isText || _v1.isText) return _v0.stringValue == _v1.stringValue ? "1" : "0";
    return _v0.floatValue == _v1.floatValue ? "1" : "0";
}

} // namespace avicle
