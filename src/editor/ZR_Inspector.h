#pragma once

#include "platform/core/Component.h"

namespace engine {
class Camera;
}

namespace avicle {

// The editor's settings: how its canvases are drawn (0 over the screen, 1 in front of a camera,
// 2 in the world) and the camera that sees them.
class ZR_Inspector : public engine::Component {
    ENGINE_COMPONENT(ZR_Inspector)
public:
    engine::Ref<engine::Camera> _camera;
    int _canvasRenderMode = 0;
    bool autoSetDragDropDetectionDistance = true;

    static ZR_Inspector* Instance();
    // The scene's render mode and camera; an editor without an inspector draws over the screen.
    static int RenderModeOfScene();
    static engine::Camera* CameraOfScene();

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    int CanvasRenderMode() const { return _canvasRenderMode; }
    // Applies the mode to every editor canvas with this camera at a plane distance of 10.
    void SetCanvasRenderMode(int mode);
    // The camera set in the scene, else the main camera (looked up once and kept).
    engine::Camera* Camera();

private:
    static engine::Ref<ZR_Inspector> _instance;
};

} // namespace avicle
