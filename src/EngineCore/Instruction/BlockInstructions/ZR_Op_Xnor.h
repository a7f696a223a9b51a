#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// "1" when both inputs are true or both are not.
class ZR_Op_Xnor : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Xnor)
public:
    std::string _vs0, _vs1;

    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
