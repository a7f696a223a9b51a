#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace avicle {

// Paints the target with a named colour.
class ZR_Ins_ChangeColor : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_ChangeColor)
public:
    std::string _value;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    // The colour for a name: the rainbow names, "Random", white for anything else.
    static glm::vec4 colorFor(const std::string& name);
};

} // namespace avicle
