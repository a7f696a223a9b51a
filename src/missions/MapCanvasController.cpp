/*
 * Places marker icons on a radar centred on the player. Awake gathers the map's parts and measures
 * the inner radius; Update turns either the map or the arrow by the player's yaw. Markers drive
 * the rest: a MapMarker finds the map through Instance and passes itself to checkIn, which decides
 * whether its icon shows, where it sits and how opaque it is. Without a player, both Update and
 * checkIn do nothing.
 */
#include "missions/MapCanvasController.h"

#include "missions/InnerMap.h"
#include "missions/MapMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace avicle {

using namespace engine;

Ref<MapCanvasController> MapCanvasController::_instance;

// Only a successful search is cached. With no map or several, the search and its error repeat on
// the next call.
MapCanvasController* MapCanvasController::Instance() {
    if (_instance) return _instance;
    Engine* e = Engine::current();
    if (!e) return nullptr;
    const std::vector<MapCanvasController*> all = e->findObjectsOfType<MapCanvasController>(true);
    if (all.empty()) {
        Debug::logError("You should add Map prefab to your canvas");
        return nullptr;
    }
    if (all.size() > 1) {
        Debug::logError("You have more than one MapCanvasController in the scene.");
        return nullptr;
    }
    _instance = all.front();
    return _instance;
}

void MapCanvasController::reflect(Reflector& r) {
    r.ref("playerTransform", playerTransform);
    r.field("radarDistance", radarDistance);
    r.field("hideOutOfRadius", hideOutOfRadius);
    r.field("useOpacity", useOpacity);
    r.field("maxRadarDistance", maxRadarDistance);
    r.field("rotateMap", rotateMap);
    r.field("scale", scale);
    r.field("minimalOpacity", minimalOpacity);
    r.ref("mapRect", mapRect);
    r.ref("innerMap", innerMap);
    r.ref("mapArrow", mapArrow);
    r.ref("markerGroup", markerGroup);
    r.field("innerMapRadius", innerMapRadius);
}

// Missing parts are logged but do not stop the setup. The radius is measured once here, so a later
// change of the map's size is not picked up.
void MapCanvasController::Awake() {
    if (!playerTransform) Debug::logError("You must specify the player transform");
    mapRect = &node();
    innerMap = node().getComponentInChildren<InnerMap>(true);
    if (!innerMap) Debug::logError("InnerMap component is missing from children");
    mapArrow = node().getComponentInChildren<MapArrow>(true);
    if (!mapArrow) Debug::logError("MapArrow component is missing from children");
    markerGroup = node().getComponentInChildren<MarkerGroup>(true);
    if (!markerGroup) Debug::logError("MerkerGroup component is missing. It must be a child of InnerMap");
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0.0f;
}

void MapCanvasController::Update() {
    if (!playerTransform) return;
    // A turn about the world's vertical axis becomes a turn about the z axis of the flat map. At a
    // yaw of 90 the map turns by 90 with the arrow upright, or the map stays still and the arrow
    // turns by -90.
    const float yaw = playerTransform->eulerAngles().y;
    const glm::quat turn = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 0, 1));
    if (rotateMap) {
        if (mapRect) mapRect->setLocalRotation(turn);
        if (mapArrow) mapArrow->rotate(glm::quat(1, 0, 0, 0));
    } else if (mapArrow) {
        mapArrow->rotate(glm::inverse(turn));
    }
}

float MapCanvasController::distanceToPlayer(const glm::vec3& point) const {
    if (!playerTransform) return 0.0f;
    const glm::vec3 p = playerTransform->position();
    return std::sqrt((p.x - point.x) * (p.x - point.x) + (p.z - point.z) * (p.z - point.z));
}

// With R at 10 and M at 20, a marker 15 away is pinned to the rim at opacity 0.5. At 19 away the
// formula gives 0.1, which minimalOpacity of 0.3 lifts to 0.3. Beyond 20 the icon is hidden.
void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }
    const float R = radarDistance * scale;
    const float M = maxRadarDistance * scale;
    const glm::vec3 at = marker.getPosition();
    const float d = distanceToPlayer(at);
    float opacity = 1.0f;
    float placed = d;
    if (d > R) {
        if (hideOutOfRadius || d > M) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        placed = R;
        if (useOpacity) {
            if (M - R <= 0.0f) {
                Debug::logError("Max radar distance should be bigger than radar distance");
                return;
            }
            opacity = std::max(1.0f - (d - R) / (M - R), minimalOpacity);
        }
    }
    if (!marker.isVisible()) marker.show();
    const glm::vec3 p = playerTransform->position();
    glm::vec2 direction(at.x - p.x, at.z - p.z);
    const float length = glm::length(direction);
    // A marker straight above or below the player has no direction on the ground, and dividing by
    // its length of zero must be avoided.
    direction = length <= 0.00001f ? glm::vec2(0.0f) : direction / length;
    // A radar distance of zero puts every marker in the middle.
    const float share = R > 0.0f ? placed / R : 0.0f;
    // World x and z become map x and y. Half the icon's size is taken off the radius so a pinned
    // icon stays inside the rim: radius 50, size 6.5 and a share of 0.5 give 23.375 from the
    // centre.
    marker.setLocalPos(glm::vec3(direction.x, direction.y, 0.0f) * share * (innerMapRadius - marker.markerSize / 2.0f));
    marker.setOpacity(opacity);
}

} // namespace avicle
