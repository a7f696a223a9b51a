/*
 * Owns one icon on the minimap for the object it sits on. Start creates the icon under the map's
 * marker group, and Update hands this marker to MapCanvasController::checkIn, which calls back
 * into show, hide, setLocalPos and setOpacity. Those calls do nothing until the icon exists.
 */
#include "missions/MapMarker.h"

#include "missions/InnerMap.h"
#include "missions/MapCanvasController.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace avicle {

using namespace engine;

void MapMarker::reflect(Reflector& r) {
    r.field("markerSprite", markerSprite);
    r.field("markerSize", markerSize);
    r.field("isActive", isActive);
    r.ref("markerImage", markerImage);
}

void MapMarker::Start() {
    if (markerSprite.empty()) Debug::logError(" Please, specify the marker sprite.");
    Node& icon = engine().createNode("Marker");
    rectData(icon);
    auto* image = icon.addComponent<Image>();
    image->raycastTarget = false;
    MapCanvasController* map = MapCanvasController::Instance();
    MarkerGroup* group = map ? map->MarkerGroupComponent() : nullptr;
    if (!map || !group) {
        // Without a minimap the marker has nothing to show on; the icon goes with it.
        engine::destroy(&icon);
        // This removes the whole object the marker sits on, not just the marker component.
        engine::destroy(&node());
        return;
    }
    icon.setParent(&group->node(), false);
    markerImage = image;
    image->sprite = markerSprite;
    icon.setLocalPosition(glm::vec3(0.0f));
    icon.setLocalScale(glm::vec3(1.0f));
    setSize(icon, {markerSize, markerSize});
    // The icon stays hidden until the first checkIn has given it a position.
    hide();
}

void MapMarker::Update() {
    if (!markerImage) return;
    MapCanvasController* map = MapCanvasController::Instance();
    if (!map) return;
    map->checkIn(*this);
    // Icons stay upright when the map turns.
    markerImage->node().setRotation(glm::quat(1, 0, 0, 0));
}

void MapMarker::OnDestroy() {
    // The icon hangs under the marker group rather than under this node, so it has to be destroyed
    // separately.
    if (markerImage) engine::destroy(&markerImage->node());
}

void MapMarker::show() {
    if (markerImage) markerImage->node().setActive(true);
}

void MapMarker::hide() {
    if (markerImage) markerImage->node().setActive(false);
}

// Reads the icon's own active flag, not that of its parents, and is false while there is no icon.
bool MapMarker::isVisible() const {
    return markerImage && markerImage->node().activeSelf();
}

glm::vec3 MapMarker::getPosition() const {
    return node().position();
}

void MapMarker::setLocalPos(const glm::vec3& p) {
    if (markerImage) markerImage->node().setLocalPosition(p);
}

void MapMarker::setOpacity(float alpha) {
    // White leaves the sprite's colours as they are; just the alpha varies.
    if (markerImage) markerImage->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

} // namespace avicle
