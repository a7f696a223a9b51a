#pragma once

#include "platform/core/Component.h"

namespace engine {
class Renderer;
}

namespace avicle {

// Tells the guide line's material where the camera is ("_PlayerPosition"), so that the line can
// fade where it passes close to the player's view.
class LineRendererShader : public engine::Component {
    ENGINE_COMPONENT(LineRendererShader)
public:
    engine::Ref<engine::Node> mainCamera;
    engine::Ref<engine::Renderer> render;

    void reflect(engine::Reflector& r) override;
    void Start() override;
    void Update() override;
};

} // namespace avicle
