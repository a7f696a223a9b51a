#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Animator;
}

namespace avicle {

// The menu animator's two clips: "FlightLearning" slides the lesson chooser in from the right
// while the home panel and the logo slide out to the left (and are hidden at the end); "Main"
// slides the home panel back in and puts the chooser away.
class MenuAnimation : public engine::Component {
    ENGINE_COMPONENT(MenuAnimation)
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> home;
    engine::Ref<engine::Node> logo;
    engine::Ref<engine::Node> chooser;
    float slideSeconds = 0.35f;
    // How far the panels travel: the width of the menu.
    float width = 720.0f;

    void reflect(engine::Reflector& r) override;
    void LateUpdate() override;

private:
    // The menu opens on the home panel, in place.
    std::string shown_ = "Main";
    float lastTime_ = 0.0f;
    bool settled_ = true;
};

} // namespace avicle
