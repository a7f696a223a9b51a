#pragma once

#include "editor/ZR_Drag.h"

namespace avicle {

class ZR_SpotBlockInput;

// The drag of an operation: dropped on an input it stands in the header in the input's place
// (the input hidden until the operation leaves or goes); elsewhere it lands loose.
class ZR_DragOperation : public ZR_Drag {
    ENGINE_COMPONENT(ZR_DragOperation)
public:
    void reflect(engine::Reflector& r) override;
    void OnDisable() override;

    void OnDrag() override;
    void OnPointerUp() override;

    // The input this operation covers, or none.
    ZR_SpotBlockInput* UsedSpot() const { return _usedSpot.get(); }

private:
    engine::Ref<ZR_SpotBlockInput> _usedSpot;
};

} // namespace avicle
