#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// The product of two numbers; a text and a number repeat the text; two texts give "0".
class ZR_Op_Multiply : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Multiply)
public:
    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
