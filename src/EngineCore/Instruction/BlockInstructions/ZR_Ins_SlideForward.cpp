/*
 * Spreads a move over many calls, one unit at a time: _timer runs through the current unit and
 * _counter holds the units finished. The distance and the start position are read again at the
 * start of each unit, so a changed input or a moved target takes effect there.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_SlideForward.h"

#include "algorithm"
#include "cmath"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void ZR_Ins_SlideForward::reflect(Reflector& r) {
    r.field("_value", _value);
    r.field("_absValue", _absValue);
    r.field("_firstPlay", _firstPlay);
    r.field("_timer", _timer);
    r.field("_counter", _counter);
    r.field("_initialPosition", _initialPosition);
}

void ZR_Ins_SlideForward::Function() {
    Node* t = targetNode();
    if (_firstPlay) {
        _value = inputNumber(0);
        _absValue = std::abs(_value);
        _initialPosition = t ? t->position() : glm::vec3(0.0f);
        _firstPlay = false;
    }
    // An input of 0 moves on at once, while 2.5 makes three units, as a _counter of 2 is still
    // below it.
    if (_absValue <= static_cast<float>(_counter)) {
        ExecuteNextInstruction();
        _timer = 0.0f;
        _counter = 0;
        _firstPlay = true;
        return;
    }
    if (_timer <= 1.0f) {
        // A frame of 0.05 seconds adds 0.25, a quarter of a unit.
        _timer += Time::deltaTime() / 0.2f;
        const float sign = _value > 0 ? 1.0f : (_value < 0 ? -1.0f : 0.0f);
        // The clamp stops a long last frame from carrying the target past the end of the unit.
        if (t) placeTarget(*t, _initialPosition + t->forward() * sign * std::clamp(_timer, 0.0f, 1.0f));
    } else {
        // The next call starts the next unit from where the target is now.
        _timer = 0.0f;
        _counter += 1;
        _firstPlay = true;
    }
}

void ZR_Ins_SlideForward::OnStackActive() {
    _firstPlay = true;
    _timer = 0.0f;
    _counter = 0;
}

void ZR_Ins_SlideForward::OnButtonStop() {
    OnStackActive();
}

} // namespace avicle
