#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Image;
}

namespace avicle {

// The settings' four stick-layout buttons say which layout is chosen: its button takes the
// chosen colour and the others their own. The choice is the settings store's "controllerMode",
// looked at every frame while the settings are open, so it shows whichever way it was made.
class ChosenLayout : public engine::Component {
    ENGINE_COMPONENT(ChosenLayout)
public:
    // The buttons' pictures, for layouts 1 to 4.
    std::vector<engine::Ref<engine::Image>> buttons;
    glm::vec4 chosenColour{1, 1, 1, 1};
    glm::vec4 otherColour{1, 1, 1, 1};

    void reflect(engine::Reflector& r) override;
    void OnEnable() override;
    void Update() override;

    // The layout shown as chosen (0 before the first look).
    int shown() const { return _shown; }

private:
    void show(int layout);
    int _shown = 0;
};

} // namespace avicle
