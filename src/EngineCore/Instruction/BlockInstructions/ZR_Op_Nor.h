#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// "1" when neither input is true.
class ZR_Op_Nor : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Nor)
public:
    std::string _vs0, _vs1;

    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
