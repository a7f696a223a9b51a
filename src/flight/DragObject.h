#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

namespace avicle {

// Drags its node with the finger or the mouse at the depth it had when pressed.
class DragObject : public engine::Component {
    ENGINE_COMPONENT(DragObject)
public:
    glm::vec3 mOffset{0.0f};
    float mZCoord = 0.0f;

    void reflect(engine::Reflector& r) override;
    void Update() override;

    void OnMouseDown();
    void OnMouseDrag();
    bool dragging() const { return dragging_; }

private:
    glm::vec3 pointerWorldPoint() const;
    bool dragging_ = false;
};

} // namespace avicle
