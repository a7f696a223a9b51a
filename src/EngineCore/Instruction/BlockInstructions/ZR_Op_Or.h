#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// "1" when at least one input is true.
class ZR_Op_Or : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Or)
public:
    std::string _vs0, _vs1;

    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
