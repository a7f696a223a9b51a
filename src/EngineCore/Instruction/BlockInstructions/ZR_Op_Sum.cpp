/*
 * Adds two numbers or joins two texts.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Sum.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Sum::reflect(Reflector&) {}

std::string ZR_Op_Sum::Operation() {
    const ZR_InputValues _v0 = inputValues(0), _v1 = inputValues(1);
    // One text is enough to join: the number 1 and the text "a" are not added, their string values
    // are put together in input order.
    if (_v0.isText || _v1.isText) return _v0.stringValue + _v1.stringValue;
    return ZR_Number::Format(static_cast<double>(_v0.floatValue) + static_cast<double>(_v1.floatValue));
}

} // namespace avicle
