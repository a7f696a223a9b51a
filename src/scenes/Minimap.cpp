#include "scenes/Minimap.h"

#include "missions/InnerMap.h"
#include "missions/MapCanvasController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

MapCanvasController& buildMinimap(Node& canvas, Node& player) {
    // Top right, below the menu button and clear of the right stick's ring, so that a marker
    // pinned to the rim is never hidden behind it.
    Node& frame = panel(canvas, "Minimap", {1.0f, 1.0f}, {-20, -160}, {200, 200}, "knob");
    frame.getComponent<Image>()->color = {0.1f, 0.12f, 0.18f, 0.9f};
    Node& inner = panel(frame, "InnerMap", {0.5f, 0.5f}, {0, 0}, {184, 184}, "knob");
    inner.getComponent<Image>()->color = {0.25f, 0.45f, 0.3f, 0.9f};
    inner.addComponent<InnerMap>();
    Node& markers = panel(inner, "MarkerGroup", {0.5f, 0.5f}, {0, 0}, {184, 184}, "");
    markers.addComponent<MarkerGroup>();
    Node& arrow = panel(frame, "Arrow", {0.5f, 0.5f}, {0, 0}, {14, 24}, "button");
    arrow.getComponent<Image>()->color = {1.0f, 1.0f, 1.0f, 1.0f};
    arrow.addComponent<MapArrow>();
    // The map only shows; presses go through to what is behind it.
    for (Image* image : frame.getComponentsInChildren<Image>(true))
        image->raycastTarget = false;
    auto* map = frame.addComponent<MapCanvasController>();
    map->playerTransform = &player;
    return *map;
}

} // namespace avicle
