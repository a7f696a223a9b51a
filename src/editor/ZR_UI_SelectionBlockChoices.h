#pragma once

#include "platform/core/Component.h"

namespace engine {
class Dropdown;
}

namespace avicle {

// The drop-down of a palette picture shows what the block it makes will show once dragged out:
// the first sound of the scene's sounds for a play-sound block, the first variable (and the list
// again whenever a variable comes or goes) for a set- or change-variable block. Pictures of other
// blocks keep the choice their template shows.
class ZR_UI_SelectionBlockChoices : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_SelectionBlockChoices)
public:
    void reflect(engine::Reflector& r) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void Refill();

private:
    enum class Kind { None, Sound, Variable };
    Kind kind() const;
    engine::Dropdown* dropdown() const;
    // The header of the picture's first section widens or narrows with its drop-down, like a
    // block's header, and the block with it.
    void fitHeader(engine::Node& header);

    bool _listening = false;
    bool _started = false;
};

} // namespace avicle
