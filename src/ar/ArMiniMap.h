#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace avicle {

// The mission's mini-map in the top right corner: a round radar, north up, with the drone in the
// middle, turned the way it faces, and an icon for every landing marker and every ship within
// `range` metres (farther ones wait on the rim).
class ArMiniMap : public engine::Component {
    ENGINE_COMPONENT(ArMiniMap)
public:
    float range = 12.0f;
    // How far from the middle an icon's centre may go, in canvas units: the face's radius less
    // half an icon, so that icons on the rim stay whole.
    float radius = 78.0f;
    float iconSize = 26.0f;
    // The drone's arrowhead in the middle.
    engine::Ref<engine::Node> droneIcon;

    void reflect(engine::Reflector& r) override;
    void LateUpdate() override;

    int dotsShown() const { return shown_; }

private:
    engine::Node& dot(std::size_t i);
    std::vector<engine::Ref<engine::Node>> dots_;
    int shown_ = 0;
};

} // namespace avicle
