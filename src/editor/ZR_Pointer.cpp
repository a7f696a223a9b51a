/*
 * Each frame turns the pointer's screen position into a point on the drag-and-drop canvas and puts
 * the node there. The scene's render mode picks the conversion: mode 0 takes the screen pixels as
 * they are, modes 1 and 2 go through the camera and the canvas plane. The last placement is
 * remembered, so a frame in which nothing changed writes nothing to the node.
 */
#include "editor/ZR_Pointer.h"

#include "editor/ZR_DragDropManager.h"
#include "editor/ZR_Inspector.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

Ref<ZR_Pointer> ZR_Pointer::_instance;

ZR_Pointer* ZR_Pointer::Instance() {
    // Before Awake has set the instance, the current engine is searched, inactive objects
    // included; with no engine either, the result is null.
    if (!_instance)
        if (Engine* e = Engine::current()) _instance = e->findObjectOfType<ZR_Pointer>(true);
    return _instance.get();
}

void ZR_Pointer::reflect(Reflector& r) {
    r.field("_mousePos", _mousePos);
}

void ZR_Pointer::Awake() {
    _transform = &node();
    _instance = this;
}

void ZR_Pointer::Update() {
    UpdatePointerPosition();
}

glm::vec3 ZR_Pointer::ScreenPointerPosition() const {
    return Input::mousePosition();
}

glm::vec3 ZR_Pointer::GetCanvasPointerPosition() const {
    const glm::vec3 screen = ScreenPointerPosition();
    const int mode = ZR_Inspector::RenderModeOfScene();
    if (mode == 0) return {screen.x, screen.y, 0.0f};
    if (mode == 1 || mode == 2) {
        Canvas* canvas = ZR_DragDropManager::DragDropComponentsCanvas();
        Camera* camera = ZR_Inspector::CameraOfScene();
        const float d = (canvas ? canvas->node().position().z : 0.0f) - (camera ? camera->node().position().z : 0.0f);
        return GetMouseInCanvas({screen.x, screen.y, d});
    }
    return {0.0f, 0.0f, 0.0f};
}

glm::vec3 ZR_Pointer::GetMouseInCanvas(glm::vec3 position) const {
    Canvas* canvas = ZR_DragDropManager::DragDropComponentsCanvas();
    glm::vec3 world{0.0f};
    if (!canvas) return world;
    screenPointToWorldPointInRectangle(canvas->node(), {position.x, position.y}, ZR_Inspector::CameraOfScene(), world);
    return world;
}

void ZR_Pointer::UpdatePointerPosition() {
    Node& n = _transform ? *_transform : node();
    _mousePos = GetCanvasPointerPosition();
    const glm::quat upright(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::mat4 parent = n.parent() ? n.parent()->localToWorld() : glm::mat4(1.0f);
    // The parent's matrix is compared too: when the parent moves, the same local position is a
    // different place, so the node must be put again.
    if (_placed.valid && _placed.pointer == _mousePos && _placed.parent == parent &&
        _placed.local == n.localPosition() && n.localRotation() == upright)
        return;
    n.setPosition({_mousePos.x, _mousePos.y, n.position().z});
    // Read back after the world move, so that x and y are already in the parent's space when z is
    // flattened to 0.
    glm::vec3 local = n.localPosition();
    local.z = 0.0f;
    n.setLocalPosition(local);
    n.setLocalRotation(upright);
    _placed = {true, _mousePos, local, parent};
}

} // namespace avicle
