#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Numbers: "1" when equal. Texts: "1" when they are as long (their letters are not compared).
class ZR_Op_Equal : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Op_Equal)
public:
    void reflect(engine::Reflector& r) override;
    std::string Operation() override;
};

} // namespace avicle
