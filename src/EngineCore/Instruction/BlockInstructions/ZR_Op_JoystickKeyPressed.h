/*
 * Declares an operator that turns a joystick button's state into text, using a drop-down for the
 * choice of button and a joystick reference that is filled in when first found.
 */
#pragma once

#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// "1" while its on-screen joystick button is held, else "0".
class ZR_Op_JoystickKeyPressed : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_JoystickKeyPressed)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::Ref<ZR_VirtualJoystick> _virtualJoystick;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    std::string Operation() override;
    bool held();
};

} // namespace avicle
