#pragma once

#include "platform/core/Component.h"

#include <string>

namespace avicle {

// Stands in for a mode whose scene is not part of the game yet: the screen says so, and its
// back button returns to the menu.
class ScenePlaceholder : public engine::Component {
    ENGINE_COMPONENT(ScenePlaceholder)
public:
    std::string sceneName;

    void reflect(engine::Reflector& r) override;
    void Start() override;

    void Back();
};

} // namespace avicle
