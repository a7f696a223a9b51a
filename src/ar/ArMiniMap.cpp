/*
 * Rebuilds the radar late in each frame from the markers and ships then in the scene. Each one's
 * offset from the drone is scaled to canvas units and given an icon from the pool in dots_. Icons
 * left over are hidden and kept for later frames.
 */
#include "ar/ArMiniMap.h"

#include "ar/ArEnemyBornPos.h"
#include "ar/ArTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace avicle {

using namespace engine;

void ArMiniMap::reflect(Reflector& r) {
    r.field("range", range);
    r.field("radius", radius);
    r.field("iconSize", iconSize);
    r.ref("droneIcon", droneIcon);
}

// Returns icon i, making it if needed. Each pass either appends a node or refills slot i when its
// reference is empty, until slot i holds one.
Node& ArMiniMap::dot(std::size_t i) {
    while (dots_.size() <= i || !dots_[i]) {
        Node& n = node().addChild("Dot");
        rectData(n);
        setSize(n, {iconSize, iconSize});
        auto* image = n.addComponent<Image>();
        image->raycastTarget = false;
        if (dots_.size() <= i)
            dots_.push_back(&n);
        else
            dots_[i] = &n;
    }
    return *dots_[i];
}

void ArMiniMap::LateUpdate() {
    const Node* drone = engine().findWithTag("Player");
    std::vector<std::pair<glm::vec3, const char*>> marks;
    if (drone) {
        for (const ArEnemyBornPos* m : engine().findObjectsOfType<ArEnemyBornPos>())
            marks.push_back({m->node().position(), "marker_landing"});
        for (const ArTarget* t : engine().findObjectsOfType<ArTarget>())
            marks.push_back({t->node().position(), "marker_ship"});
    }
    if (droneIcon) {
        // No drone yet, or the game is over: no arrowhead for it either.
        if (droneIcon->activeSelf() != (drone != nullptr)) droneIcon->setActive(drone != nullptr);
        // Seen from above with north up, a drone turned right points right: the icon turns the
        // other way round the screen's axis.
        if (drone) {
            const glm::vec3 ahead = drone->forward();
            // A drone facing along +x gives atan2(1, 0), or 90 degrees, and so a turn of -90 about
            // z, which is clockwise on the screen.
            droneIcon->setLocalEulerAngles({0, 0, -glm::degrees(std::atan2(ahead.x, ahead.z))});
        }
    }
    std::size_t used = 0;
    for (const auto& [at, sprite] : marks) {
        // Height is left out. The list is filled only when there is a drone, so drone is not null
        // inside this loop.
        glm::vec2 offset(at.x - drone->position().x, at.z - drone->position().z);
        const float d = glm::length(offset);
        if (d > range) offset *= range / d; // far ones wait on the rim
        Node& n = dot(used++);
        n.setActive(true);
        // With the defaults a ship 6 metres off along x sits at 6 / 12 * 78 = 39 units; one at 24
        // has been pulled in to 12 and sits at 78.
        setAnchoredPosition(n, offset / range * radius);
        n.getComponent<Image>()->sprite = sprite;
    }
    for (std::size_t i = used; i < dots_.size(); ++i)
        if (dots_[i]) dots_[i]->setActive(false);
    shown_ = static_cast<int>(used);
}

} // namespace avicle
