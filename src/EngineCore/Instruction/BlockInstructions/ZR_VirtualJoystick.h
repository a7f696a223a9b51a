#pragma once

#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystickButton.h"
#include "platform/core/Component.h"

#include <array>

namespace avicle {

// The programming scene's on-screen joystick of six buttons, read by the joystick trigger and the
// joystick operation. Its buttons are the children of its first child, in order.
class ZR_VirtualJoystick : public engine::Component {
    ENGINE_COMPONENT(ZR_VirtualJoystick)
public:
    std::array<engine::Ref<ZR_VirtualJoystickButton>, 6> keys;

    static ZR_VirtualJoystick* instance();

    void reflect(engine::Reflector& r) override;
    int executionOrder() const override { return -100; }
    void Awake() override;
    void OnDestroy() override;

    // Button `index` is held (false for an index without a button).
    bool isPressed(int index) const;

private:
    static engine::Ref<ZR_VirtualJoystick> instance_;
};

} // namespace avicle
