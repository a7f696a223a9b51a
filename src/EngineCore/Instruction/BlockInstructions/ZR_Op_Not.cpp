/*
 * Picks its result by the kind of input: "abc" becomes "cba" and 5 becomes -5.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Not.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Not::reflect(Reflector& r) {
    r.field("_input0", _input0);
}

std::string ZR_Op_Not::Operation() {
    const ZR_InputValues v0 = inputValues(0);
    _input0 = v0.stringValue;
    // The truth values are tested first, so 1 gives "0" rather than -1 and "true" is not reversed.
    if (_input0 == "1" || _input0 == "true") return "0";
    if (_input0 == "0" || _input0 == "false") return "1";
    if (v0.isText) return std::string(_input0.rbegin(), _input0.rend());
    return ZR_Number::Format(-static_cast<double>(v0.floatValue));
}

} // namespace avicle
