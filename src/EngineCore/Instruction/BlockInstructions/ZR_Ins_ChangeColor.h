#pragma once

#include "EngineCore/ZR_InstructionBase.h"

namespace engine {
class Renderer;
}

namespace avicle {

// Paints the target's body with a named colour.
class ZR_Ins_ChangeColor : public ZR_InstructionBase {
    ENGINE_COMPONENT(ZR_Ins_ChangeColor)
public:
    std::string _value;

    void reflect(engine::Reflector& r) override;
    void Function() override;
    // The colour for a name: the rainbow names, "Random", white for anything else.
    static glm::vec4 colorFor(const std::string& name);
    // The renderers that show the target's body colour.
    static std::vector<engine::Renderer*> bodyRenderers(engine::Node& target);
};

} // namespace avicle
