#pragma once

#include "platform/core/Component.h"

#include <string>

namespace engine {
class Canvas;
}

namespace avicle {

// Marks an editor canvas: the editor's render mode and camera are applied to every one of them.
class ZR_Canvas : public engine::Component {
    ENGINE_COMPONENT(ZR_Canvas)
public:
    void reflect(engine::Reflector& r) override;

    engine::Canvas* Canvas();
    // Bound to a button: opens the scene of that name.
    void SceneSwitch(std::string sceneName);

private:
    engine::Ref<engine::Canvas> _canvas;
};

} // namespace avicle
