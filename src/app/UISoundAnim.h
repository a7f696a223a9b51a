#pragma once

#include "platform/core/Component.h"

namespace engine {
class Button;
}

namespace avicle {

// The mute button: switches every sound of the game on or off through the global listener
// volume, and remembers the choice as "audioIsOn".
class UISoundAnim : public engine::Component {
    ENGINE_COMPONENT(UISoundAnim)
public:
    engine::Ref<engine::Button> soundButton;
    // The button's two pictures; the one that matches the state is shown.
    engine::Ref<engine::Node> soundOn;
    engine::Ref<engine::Node> soundOff;
    bool audioToggle = true;
    bool audioIsOn = true;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void ToggleSound();

private:
    void showPicture(bool on);
};

} // namespace avicle
