#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// The sum of two numbers; with a text, the two texts one after the other.
class ZR_Op_Sum : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Sum)
public:
    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
