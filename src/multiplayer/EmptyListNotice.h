#pragma once

#include "platform/core/Component.h"

namespace avicle {

// Shows a notice in place of a list while the list has no rows (the lobby's open rooms before
// anyone has made one), so that an empty box tells the player what to do.
class EmptyListNotice : public engine::Component {
    ENGINE_COMPONENT(EmptyListNotice)
public:
    engine::Ref<engine::Node> list;   // the rows' parent
    engine::Ref<engine::Node> notice; // shown while it has none

    void reflect(engine::Reflector& r) override;
    void LateUpdate() override;
};

} // namespace avicle
