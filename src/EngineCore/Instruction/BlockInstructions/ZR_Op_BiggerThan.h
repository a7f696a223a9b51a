#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Numbers: "1" when the first is bigger. Texts: "1" when the first is longer.
class ZR_Op_BiggerThan : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_BiggerThan)
public:
    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
