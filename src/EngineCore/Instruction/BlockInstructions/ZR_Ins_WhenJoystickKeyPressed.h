#pragma once

#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/ZR_InstructionBase.h"
#include "platform/ui/Dropdown.h"

namespace avicle {

// Starts its stack every frame its on-screen joystick button is held.
class ZR_Ins_WhenJoystickKeyPressed : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_WhenJoystickKeyPressed)
public:
    engine::Ref<engine::Dropdown> _dropdown;
    engine::Ref<ZR_VirtualJoystick> _virtualJoystick;

    void reflect(engine::Reflector& r) override;
    void OnStart() override;
    void Update() override;
    void Function() override;
    bool held();
};

} // namespace avicle
