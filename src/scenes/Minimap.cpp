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
    // Opaque, so that nothing of the town shows through and the icons stand out on a calm face.
    Node& frame = panel(canvas, "Minimap", {1.0f, 1.0f}, {-20, -160}, {200, 200}, "disc");
    frame.getComponent<Image>()->color = kMapRim;
    Node& inner = panel(frame, "InnerMap", {0.5f, 0.5f}, {0, 0}, {184, 184}, "radar");
    inner.getComponent<Image>()->color = kMapFace;
    inner.addComponent<InnerMap>();
    Node& markers = panel(inner, "MarkerGroup", {0.5f, 0.5f}, {0, 0}, {184, 184}, "");
    markers.addComponent<MarkerGroup>();
    // The drone in the middle: an arrowhead that shows which way it flies.
    Node& arrow = panel(frame, "Arrow", {0.5f, 0.5f}, {0, 0}, {26, 26}, "map_arrow");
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
