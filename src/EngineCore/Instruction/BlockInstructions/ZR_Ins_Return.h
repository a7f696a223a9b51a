#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Halts its stack: it stays active but runs nothing more until Stop.
class ZR_Ins_Return : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_Return)
public:
    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
