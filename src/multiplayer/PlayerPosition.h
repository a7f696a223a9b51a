#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace avicle {

// One row of the results board: place, name and time.
class PlayerPosition : public engine::Component {
    ENGINE_COMPONENT(PlayerPosition)
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> positionText;
    float fLapTime = 0.0f;

    void reflect(engine::Reflector& r) override;

    void UpdateName(std::string name);
    // The time with two decimals, no unit.
    void UpdateTime(float time);
    void UpdatePosition(std::string position);

private:
    int nameSize_ = 0; // the name label's font size as built, the largest a name is shown at
};

} // namespace avicle
