#pragma once

namespace engine {
class Node;
}

namespace avicle {

class MapCanvasController;

// The minimap of the mission scenes in a screen corner: a round frame, the inner map with its
// marker group, and the heading arrow, following `player`.
MapCanvasController& buildMinimap(engine::Node& canvas, engine::Node& player);

} // namespace avicle
