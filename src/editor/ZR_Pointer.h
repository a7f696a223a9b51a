#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

// Follows the pointer with its node, in the space of the drag-and-drop canvas: it sits on the
// dragged-objects container, so whatever hangs under it follows the finger.
class ZR_Pointer : public engine::Component {
    ENGINE_COMPONENT(ZR_Pointer)
public:
    glm::vec3 _mousePos{0.0f};

    static ZR_Pointer* Instance();

    void reflect(engine::Reflector& r) override;
    // Before the drag-and-drop manager: a move is judged where the pointer is this frame.
    int executionOrder() const override { return -100; }
    void Awake() override;
    void Update() override;

    // The pointer in screen pixels (the mouse, or the first finger).
    glm::vec3 ScreenPointerPosition() const;
    glm::vec3 CanvasPointerPosition() const { return GetCanvasPointerPosition(); }
    glm::vec3 GetCanvasPointerPosition() const;
    // The point of the drag-and-drop canvas's plane under the screen point (its z is unused).
    glm::vec3 GetMouseInCanvas(glm::vec3 position) const;
    void UpdatePointerPosition();

private:
    engine::Ref<engine::Node> _transform;
    static engine::Ref<ZR_Pointer> _instance;
    // Where the node was put last, and from what: a still pointer leaves a node that nobody
    // moved alone, so that an idle frame moves nothing on the canvas.
    struct Placed {
        bool valid = false;
        glm::vec3 pointer{0.0f}, local{0.0f};
        glm::mat4 parent{1.0f};
    } _placed;
};

} // namespace avicle
