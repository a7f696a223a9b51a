/*
 * Polls a joystick button in Update and activates the stack while it is held; Function then runs
 * the section when the instruction is called. Both depend on no shared flag, so a release does not
 * stop a section here.
 */
#include "EngineCore/Instruction/BlockInstructions/ZR_Ins_WhenJoystickKeyPressed.h"

#include "EngineCore/I_ZR_BlockSectionHeaderInput.h"
#include "EngineCore/I_ZR_BlocksStack.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

using namespace engine;

void ZR_Ins_WhenJoystickKeyPressed::reflect(Reflector& r) {
    r.ref("_dropdown", _dropdown);
    r.ref("_virtualJoystick", _virtualJoystick);
}

void ZR_Ins_WhenJoystickKeyPressed::OnStart() {
    _dropdown = inputDropdown();
    _virtualJoystick = ZR_VirtualJoystick::instance();
}

// Option i of the drop-down means button i of the joystick.
bool ZR_Ins_WhenJoystickKeyPressed::held() {
    // Looks the joystick up again if OnStart found none, so one that appears later still works.
    // Without a joystick or a drop-down the button counts as not held.
    if (!_virtualJoystick) _virtualJoystick = ZR_VirtualJoystick::instance();
    return _dropdown && _virtualJoystick && _virtualJoystick->isPressed(_dropdown->value);
}

void ZR_Ins_WhenJoystickKeyPressed::Update() {
    if (held())
        if (I_ZR_BlocksStack* stack = BlocksStack()) stack->SetIsActive(true);
}

void ZR_Ins_WhenJoystickKeyPressed::Function() {
    ExecuteSection(0);
}

} // namespace avicle
