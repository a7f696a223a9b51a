#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Logical not of a truth value; a text is reversed, a number negated.
class ZR_Op_Not : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Not)
public:
    std::string _input0;

    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
