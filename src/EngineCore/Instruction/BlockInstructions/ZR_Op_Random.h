#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// A number drawn between two bounds, both included; "0" when a bound is text.
class ZR_Op_Random : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Random)
public:
    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
