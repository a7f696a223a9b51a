#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// "stop this program": ends its stack's run there; the next Play runs it from the start.
class ZR_Ins_Return : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_Return)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
