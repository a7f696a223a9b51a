#pragma once

#include "platform/core/Component.h"

#include <string>

namespace avicle {

class CameraScript;

// Shows or hides the race interface's drone-selection and lap-time panels by what the scene holds.
class UIEditorScript : public engine::Component {
    ENGINE_COMPONENT(UIEditorScript)
public:
    engine::Ref<CameraScript> cs;
    bool goOnce = false;
    std::string description;

    void reflect(engine::Reflector& r) override;
    void Update() override;
};

} // namespace avicle
