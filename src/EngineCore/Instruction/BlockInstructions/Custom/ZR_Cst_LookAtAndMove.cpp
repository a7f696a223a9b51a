/*
 * Moves the target in steps of one unit, each lasting about 0.2 seconds, while turning it to the
 * chosen direction. Each call to Function advances the move by one frame: _timer runs from 0 to 1
 * within a unit and _counter counts the finished units. Control passes on once that count reaches
 * the size of the second input.
 */
#include "EngineCore/Instruction/BlockInstructions/Custom/ZR_Cst_LookAtAndMove.h"

#include "algorithm"
#include "cmath"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/math/Euler.h"

namespace avicle {

using namespace engine;

void ZR_Cst_LookAtAndMove::reflect(Reflector& r) {
    r.field("_firstPlay", _firstPlay);
    r.field("_timer", _timer);
    r.field("_counter", _counter);
    r.field("_initialPosition", _initialPosition);
    r.field("_initialRotation", _initialRotation);
    r.field("_direction", _direction);
}

glm::vec3 ZR_Cst_LookAtAndMove::directionFor(const std::string& name) {
    if (name == "Up") return {0, 0, 1};
    if (name == "Down") return {0, 0, -1};
    if (name == "Right") return {1, 0, 0};
    if (name == "Left") return {-1, 0, 0};
    return {0, 0, 0};
}

void ZR_Cst_LookAtAndMove::Function() {
    Node* t = targetNode();
    if (_firstPlay) {
        _initialPosition = t ? t->position() : glm::vec3(0.0f);
        _initialRotation = t ? t->rotation() : glm::quat(1, 0, 0, 0);
        _direction = directionFor(inputText(0));
        _firstPlay = false;
    }
    const float d = inputNumber(1);
    // An input of 2.5 ends at a count of 3, so it moves three units; 0 ends on the first call.
    if (std::abs(d) <= static_cast<float>(_counter)) {
        ExecuteNextInstruction();
        _timer = 0.0f;
        _counter = 0;
        _firstPlay = true;
        return;
    }
    if (_timer > 1.0f) {
        // Makes the next call take the pose reached as the new start and read the direction again.
        _firstPlay = true;
        _timer = 0.0f;
        _counter += 1;
        return;
    }
    _timer += Time::deltaTime() / 0.2f;
    // The timer has already advanced, so the instruction also ends without a target.
    if (!t) return;
    const float factor = std::clamp(_timer, 0.0f, 1.0f);
    const float sign = d > 0 ? 1.0f : (d < 0 ? -1.0f : 0.0f);
    // Forward is read while the target is still turning, so the first unit bends.
    placeTarget(*t, _initialPosition + t->forward() * sign * factor);
    turnTarget(*t, glm::slerp(_initialRotation, math::lookRotation(_direction, {0, 1, 0}), factor));
}

void ZR_Cst_LookAtAndMove::OnStackActive() {
    _firstPlay = true;
    _timer = 0.0f;
    _counter = 0;
}

} // namespace avicle
