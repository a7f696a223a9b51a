/*
 * Counts the seconds in input 0 down by the frame time, reading the input just once per wait.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_Wait.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_Wait::reflect(Reflector& r) {
    r.field("_firstPlay", _firstPlay);
    r.field("_counter", _counter);
}

void ZR_Ins_Wait::Function() {
    if (_firstPlay) {
        _counter = inputNumber(0);
        _firstPlay = false;
    }
    if (_counter > 0.0f) {
        _counter -= Time::deltaTime();
    } else {
        _counter = 0.0f;
        // Set before moving on, so that a later pass, as in a loop, reads its duration afresh.
        _firstPlay = true;
        ExecuteNextInstruction();
    }
}

void ZR_Ins_Wait::OnStackActive() {
    _firstPlay = true;
    _counter = 0.0f;
}

void ZR_Ins_Wait::OnButtonStop() {
    _firstPlay = true;
    _counter = 0.0f;
}

} // namespace avicle
