/*
 * Gives the editor one inspector to ask for its render mode and camera, and applies a new mode to
 * the editor's canvases. SetCanvasRenderMode works out how large a screen pixel is at the canvas
 * plane, sets up each canvas, and scales the snapping distance by the same factor.
 */
#include "editor/ZR_Inspector.h"

#include "EngineCore/ZR_SceneRegistry.h"
#include "editor/ZR_Canvas.h"
#include "editor/ZR_DragDropManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace avicle {

using namespace engine;

Ref<ZR_Inspector> ZR_Inspector::_instance;

namespace {
// World units from the camera to the canvas plane. The perspective pixel size and the placing of
// world canvases both rest on it, so they have to share one value.
constexpr float kPlaneDistance = 10.0f;
// The snapping distance of the overlay mode, in screen pixels.
constexpr float kDetectionPixels = 40.0f;
} // namespace

// Awake normally sets the reference; while it is empty the current scene's registry is searched.
// Callers must expect null when there is no scene or no inspector in it.
ZR_Inspector* ZR_Inspector::Instance() {
    if (!_instance)
        if (ZR_SceneRegistry* scene = ZR_SceneRegistry::current()) _instance = scene->find<ZR_Inspector>();
    return _instance.get();
}

int ZR_Inspector::RenderModeOfScene() {
    ZR_Inspector* i = Instance();
    return i ? i->_canvasRenderMode : 0;
}

engine::Camera* ZR_Inspector::CameraOfScene() {
    ZR_Inspector* i = Instance();
    return i ? i->Camera() : engine::Camera::main();
}

void ZR_Inspector::reflect(Reflector& r) {
    r.ref("_camera", _camera);
    r.field("_canvasRenderMode", _canvasRenderMode);
    r.field("autoSetDragDropDetectionDistance", autoSetDragDropDetectionDistance);
    r.ref("BlockTemplate", BlockTemplate);
    r.ref("SimpleTemplate", SimpleTemplate);
    r.ref("TriggerTemplate", TriggerTemplate);
    r.ref("OperationTemplate", OperationTemplate);
    r.ref("SectionTemplate", SectionTemplate);
    r.ref("HeaderTemplate", HeaderTemplate);
    r.ref("HeaderMiddleTemplate", HeaderMiddleTemplate);
    r.ref("BodyEndTemplate", BodyEndTemplate);
    r.ref("BodyMiddleTemplate", BodyMiddleTemplate);
    r.ref("OuterAreaTemplate", OuterAreaTemplate);
    r.ref("DropdownTemplate", DropdownTemplate);
    r.ref("InputFieldTemplate", InputFieldTemplate);
    r.ref("LabelTextTemplate", LabelTextTemplate);
    r.field("instructionName", instructionName);
    r.field("blockType", blockType);
    r.field("blockColor", blockColor);
    r.field("blockHeaderMarkup", blockHeaderMarkup);
    r.field("inputValues", inputValues);
    r.field("newInstructionPath", newInstructionPath);
    r.field("newBlockPrefabPath", newBlockPrefabPath);
    r.method("SetCanvasRenderMode", &ZR_Inspector::SetCanvasRenderMode);
}

void ZR_Inspector::Awake() {
    _instance = this;
    engine().module<ZR_SceneRegistry>().add(*this);
}

engine::Camera* ZR_Inspector::Camera() {
    // The main camera found here is stored in the reflected field, so a later change of main
    // camera is not followed while this one is still there.
    if (!_camera) _camera = engine::Camera::main();
    return _camera.get();
}

void ZR_Inspector::SetCanvasRenderMode(int mode) {
    engine::Camera* cam = Camera();
    // One canvas pixel in world units in front of the camera (1 over the screen).
    float worldPerPixel = 1.0f;
    if (mode != 0 && cam) {
        const float height = cam->pixelRect().w > 0.0f ? cam->pixelRect().w : static_cast<float>(Screen::height());
        // An orthographic camera of size 5 sees 10 units from top to bottom, which over 1000
        // pixels is 0.01 a pixel. A perspective one with a 90 degree field sees 2 * 10 * tan(45) =
        // 20 units at the plane, so 0.02 a pixel, and the 40 pixels of snapping become 0.8 units.
        const float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                                    : 2.0f * kPlaneDistance * std::tan(glm::radians(cam->fieldOfView) * 0.5f);
        worldPerPixel = worldHeight / height;
    }
    for (ZR_Canvas* z : engine().findObjectsOfType<ZR_Canvas>(true)) {
        engine::Canvas* c = z->Canvas();
        if (!c) continue;
        c->renderMode = static_cast<engine::Canvas::RenderMode>(mode);
        c->worldCamera = cam;
        c->planeDistance = kPlaneDistance;
        // A world-space canvas is placed where the camera mode would put it, so the editor looks
        // the same in all three modes.
        if (mode == 2 && cam && c->isRootCanvas()) {
            Node& n = c->node();
            // With both anchors in one corner the size does not depend on a parent. The canvas is
            // laid out in screen pixels, and the scale below shrinks each of them to its world
            // size.
            setAnchors(n, {0, 0}, {0, 0});
            setPivot(n, {0.5f, 0.5f});
            setSize(n, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
            n.setPosition(cam->node().position() + cam->node().forward() * kPlaneDistance);
            n.setRotation(cam->node().rotation());
            n.setLocalScale(glm::vec3(worldPerPixel));
        }
    }
    _canvasRenderMode = mode;
    // Snapping keeps its reach on screen whatever the mode.
    if (autoSetDragDropDetectionDistance)
        if (ZR_DragDropManager* m = ZR_DragDropManager::Instance()) m->detectionDistance = kDetectionPixels * worldPerPixel;
}

} // namespace avicle
