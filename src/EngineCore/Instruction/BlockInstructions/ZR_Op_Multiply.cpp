/*
 * Multiplies two numbers, or repeats a text when just one input is text, whichever side it is on.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Multiply.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Op_Multiply::reflect(Reflector&) {}

std::string ZR_Op_Multiply::Operation() {
    const ZR_InputValues _v0 = inputValues(0), _v1 = inputValues(1);
    const auto repeat = [](const std::string& text, float times) {
        std::string out;
        // The fraction is dropped: "ab" times 2.7 gives "abab", and a count below 1 gives an empty
        // text.
        const long long n = static_cast<long long>(std::trunc(times));
        // The length is tested before each copy, so the result can pass 100000 characters by less
        // than one copy.
        for (long long i = 0; i < n && out.size() < 100000; ++i)
            out += text;
        return out;
    };
    if (_v0.isText && !_v1.isText) return repeat(_v0.stringValue, _v1.floatValue);
    if (!_v0.isText && _v1.isText) return repeat(_v1.stringValue, _v0.floatValue);
    if (_v0.isText && _v1.isText) return "0";
    return ZR_Number::Format(static_cast<double>(_v0.floatValue) * static_cast<double>(_v1.floatValue));
}

} // namespace avicle
