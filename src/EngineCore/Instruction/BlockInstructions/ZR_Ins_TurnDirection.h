#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Turns the target a quarter turn left or right about its own up axis.
class ZR_Ins_TurnDirection : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_TurnDirection)
public:
    glm::vec3 _axis{0.0f, 1.0f, 0.0f};

    void reflect(engine::Reflector& r) override;
    void Function() override;
};

} // namespace avicle
