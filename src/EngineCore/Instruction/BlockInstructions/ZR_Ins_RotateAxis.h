#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Turns the target by an angle about one of its own axes.
class ZR_Ins_RotateAxis : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_RotateAxis)
public:
    std::string _axisString;

    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
