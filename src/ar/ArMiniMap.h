#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace avicle {

// The mission's mini-map in the top right corner: a round radar, north up, with the drone in the
// middle and a dot for every landing marker and every ship within `range` metres.
class ArMiniMap : public engine::Component {
    ENGINE_COMPONENT(ArMiniMap)
public:
    float range = 12.0f;
    // The radar's radius in canvas units.
    float radius = 90.0f;

    void reflect(engine::Reflector& r) override;
    void LateUpdate() override;

    int dotsShown() const { return shown_; }

private:
    engine::Node& dot(std::size_t i);
    std::vector<engine::Ref<engine::Node>> dots_;
    int shown_ = 0;
};

} // namespace avicle
