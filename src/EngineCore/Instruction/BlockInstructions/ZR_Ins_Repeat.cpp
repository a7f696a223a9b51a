#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Repeat.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <limits>

namespace avicle {

using namespace engine;

void ZR_Ins_Repeat::reflect(Reflector& r) {
    r.field("_counter", _counter);
    r.field("_value", _value);
}

void ZR_Ins_Repeat::Function() {
    _value = inputNumber(0);
    // The count is the whole part of the number (2.5 runs twice); 0 or less skips the body.
    if (static_cast<double>(_counter) + 1.0 <= _value && _counter < std::numeric_limits<int>::max()) {
        _counter += 1;
        ExecuteSection(0);
    } else {
        _counter = 0;
        ExecuteNextInstruction();
    }
}

void ZR_Ins_Repeat::OnStackActive() {
    _counter = 0;
}
void ZR_Ins_Repeat::OnButtonStop() {
    _counter = 0;
}

} // namespace avicle
