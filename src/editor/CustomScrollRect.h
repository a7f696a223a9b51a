#pragma once

#include "platform/ui/ScrollRect.h"

namespace avicle {

// A scroll view that scrolls with two fingers (their midpoint) or the middle mouse button, so
// that one finger stays free to drag blocks.
class CustomScrollRect : public engine::ScrollRect {
    ENGINE_COMPONENT(CustomScrollRect)
public:
    int maximumTouchCount = 2;

    void reflect(engine::Reflector& r) override;

    glm::vec2 MultiTouchPosition() const;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

private:
    template <class Pass> void forward(engine::PointerEventData& data, Pass pass);
};

} // namespace avicle
