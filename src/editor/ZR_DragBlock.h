#pragma once

#include "editor/ZR_Drag.h"

namespace avicle {

// The drag of simple, condition and loop blocks: lifted out of its stack with what it holds,
// shown by the ghost where it would land, dropped into a body, after a block, or loose.
class ZR_DragBlock : public ZR_Drag {
    ENGINE_COMPONENT(ZR_DragBlock)
public:
    bool _isDetectingSpot = false;

    void reflect(engine::Reflector& r) override;

    void OnDrag() override;
    void OnPointerUp() override;

private:
    // At the end of the frame, at most once a frame: the target spot and the ghost's place.
    engine::Routine DetectSpot();
};

} // namespace avicle
