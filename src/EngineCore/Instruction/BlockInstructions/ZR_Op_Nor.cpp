/*
 * Reads both inputs on every call, with no short cut when the first is true, and keeps their texts
 * in _vs0 and _vs1.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Nor.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Nor::reflect(Reflector& r) {
    r.field("_vs0", _vs0);
    r.field("_vs1", _vs1);
}

std::string ZR_Op_Nor::Operation() {
    _vs0 = inputText(0);
    _vs1 = inputText(1);
    const bool a = ZR_Number::IsTrue(_vs0), b = ZR_Number::IsTrue(_vs1);
    return (!a && !b) ? "1" : "0";
}

} // namespace avicle
