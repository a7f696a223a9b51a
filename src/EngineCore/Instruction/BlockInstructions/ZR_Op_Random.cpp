/*
 * Draws a number between its two inputs and returns it as text, with a second way of drawing for
 * bounds whose distance overflows a float.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_Random.h"

#include "EngineCore/ZR_Number.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>
#include <cmath>

namespace avicle {

using namespace engine;

void ZR_Op_Random::reflect(Reflector&) {}

std::string ZR_Op_Random::Operation() {
    const ZR_InputValues _v0 = inputValues(0), _v1 = inputValues(1);
    if (_v0.isText || _v1.isText) return "0";
    float drawn = Random::range(_v0.floatValue, _v1.floatValue);
    // Bounds of -3e38 and 3e38 are 6e38 apart, above the float limit of about 3.4e38, though each
    // bound fits.
    if (!std::isfinite(drawn)) {
        // Bounds further apart than a float reaches: the draw is made over doubles.
        const double low = std::min(_v0.floatValue, _v1.floatValue);
        const double high = std::max(_v0.floatValue, _v1.floatValue);
        drawn = static_cast<float>(low + (high - low) * static_cast<double>(Random::value()));
    }
    return ZR_Number::Format(drawn);
}

} // namespace avicle
