#pragma once

#include <glm/glm.hpp>

namespace engine {
class Node;
}

namespace avicle {

class MapCanvasController;

// The minimaps' colours, shared by every mission: a dark rim round a deep blue face.
inline constexpr glm::vec4 kMapRim{0.06f, 0.08f, 0.13f, 1.0f};
inline constexpr glm::vec4 kMapFace{0.17f, 0.27f, 0.40f, 1.0f};

// The minimap of the mission scenes in a screen corner: a round frame, the inner map with its
// marker group, and the heading arrow, following `player`.
MapCanvasController& buildMinimap(engine::Node& canvas, engine::Node& player);

} // namespace avicle
