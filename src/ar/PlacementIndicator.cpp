/*
 * Casts a ray from the screen's centre at the detected planes on every update and moves the node
 * to the first hit. A miss leaves the node where it last stood, and the marker, once shown, is not
 * hidden here again.
 */
#include "ar/PlacementIndicator.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/input/Screen.h"
#include "platform/services/ARSession.h"

#include <vector>

namespace avicle {

using namespace engine;

void PlacementIndicator::reflect(Reflector& r) {
    r.ref("rayManager", rayManager);
    r.ref("visual", visual);
    r.ref("moveToDetect", moveToDetect);
}

void PlacementIndicator::Awake() {
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
}

void PlacementIndicator::Start() {
    rayManager = engine().findObjectOfType<ARRaycastManager>();
    // A first child replaces the reflected visual. It starts hidden because markerShown() reads
    // its active flag.
    if (node().childCount() > 0) visual = node().child(0);
    if (visual) visual->setActive(false);
}

void PlacementIndicator::Update() {
    if (!rayManager) return;
    std::vector<ARRaycastHit> hits;
    const glm::vec2 centre(static_cast<float>(Screen::width() / 2), static_cast<float>(Screen::height() / 2));
    if (!rayManager->raycast(centre, hits, TrackableType::Planes)) return;
    node().setPosition(hits.front().pose.position);
    if (visual && !visual->activeSelf()) {
        visual->setActive(true);
        if (moveToDetect) moveToDetect->setActive(false);
    }
}

} // namespace avicle
