#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Turns the screen the way a scene is made to be held. The menu turns it upright, so a scene
// built for a wide screen (the flight field, the programming desk, the fire brigade's city)
// carries one of these to turn it back when it opens.
class SceneOrientation : public engine::Component {
    ENGINE_COMPONENT(SceneOrientation)
public:
    bool landscape = true;

    void reflect(engine::Reflector& r) override;
    void Awake() override;
};

} // namespace avicle
