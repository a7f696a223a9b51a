#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Image;
}

namespace avicle {

// The controller-mode screen: which of the four on-screen layouts is shown, remembered in the
// settings store as "controllerMode" (1 to 4).
class ControllerModes : public engine::Component {
    ENGINE_COMPONENT(ControllerModes)
public:
    engine::Ref<engine::Node> left, right;
    engine::Ref<engine::Node> left1, right1;
    engine::Ref<engine::Node> leftBtns, RightBtns;
    engine::Ref<engine::Node> leftBtns1, RightBtns1;
    engine::Ref<engine::Image> instructionImg;
    std::string mode1, mode2, mode3, mode4;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void Mode1();
    void Mode2();
    void Mode3();
    void Mode4();

private:
    void showPicture(const std::string& picture);
};

} // namespace avicle
