/*
 * Reports the state of one joystick button as "1" or "0", sampled anew at each Operation call.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Op_JoystickKeyPressed.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Op_JoystickKeyPressed::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.ref("_virtualJoystick", _virtualJoystick);
}

void ZR_Op_JoystickKeyPressed::OnStart() {
    _dropdown = inputDropdown();
    _virtualJoystick = ZR_VirtualJoystick::instance();
}

// Option i of the drop-down means button i of the joystick.
bool ZR_Op_JoystickKeyPressed::held() {
    // Retries the lookup when OnStart found no joystick. If there is still none, or no drop-down,
    // the answer is "0" rather than a failure.
    if (!_virtualJoystick) _virtualJoystick = ZR_VirtualJoystick::instance();
    return _dropdown && _virtualJoystick && _virtualJoystick->isPressed(_dropdown->value);
}

std::string ZR_Op_JoystickKeyPressed::Operation() {
    return held() ? "1" : "0";
}

} // namespace avicle
