#pragma once

#include "platform/core/Component.h"

namespace avicle {

// A palette item: an inert picture of a block and the block template that dragging it copies.
class ZR_UI_SelectionBlock : public engine::Component {
    ENGINE_COMPONENT(ZR_UI_SelectionBlock)
public:
    engine::Ref<engine::Node> blockTemplate;

    void reflect(engine::Reflector& r) override;
    // The picture takes the template's header and body sizes, two levels deep.
    void Start() override;
};

} // namespace avicle
