#pragma once

#include "editor/ZR_Drag.h"

namespace avicle {

class I_ZR_BlocksStack;
class ZR_ExecutionManager;

// The drag of a trigger, the head of a stack: it never snaps to anything and always lands loose.
// A trigger just taken from the palette hands its stack to the execution manager when it lands.
class ZR_DragTrigger : public ZR_Drag {
    ENGINE_COMPONENT(ZR_DragTrigger)
public:
    void Awake() override;
    void Start() override;

    void OnDrag() override;
    void OnPointerUp() override;

private:
    engine::Ref<I_ZR_BlocksStack> _blocksStack;
    engine::Ref<ZR_ExecutionManager> _executionManager;
};

} // namespace avicle
