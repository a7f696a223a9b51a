#pragma once

#include "platform/core/Component.h"

namespace avicle {

// The round area of the minimap that the markers are placed on.
class InnerMap : public engine::Component {
    ENGINE_COMPONENT(InnerMap)
public:
    engine::Node* InnerMapRect();
    // The usable radius: the nearer of the rectangle's sides, measured from its centre.
    float getMapRadius();

private:
    engine::Ref<engine::Node> rect_;
};

// The heading arrow in the middle of the minimap.
class MapArrow : public engine::Component {
    ENGINE_COMPONENT(MapArrow)
public:
    engine::Node* ArrowRect();
    void rotate(const glm::quat& rotation);

private:
    engine::Ref<engine::Node> rect_;
};

// The container of the marker icons, inside the inner map.
class MarkerGroup : public engine::Component {
    ENGINE_COMPONENT(MarkerGroup)
public:
    engine::Node* MarkerGroupRect();

private:
    engine::Ref<engine::Node> rect_;
};

} // namespace avicle
