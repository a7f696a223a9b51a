/*
 * Drives WaypointRenderer and TrackManager from Update, looking each one up until it is found. The
 * two halves are independent, so a missing track doesn't stop the line from being redrawn.
 */
#include "racing/WaypointeRendererBuilder.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "racing/TrackManager.h"
#include "racing/WaypointRenderer.h"

namespace avicle {

using namespace engine;

void WaypointeRendererBuilder::reflect(Reflector& r) {
    r.ref("waypointRenderer", waypointRenderer);
    r.ref("trackManager", trackManager);
}

void WaypointeRendererBuilder::Update() {
    // The frame that finds the component only stores it; the work starts on the next Update.
    if (!waypointRenderer) {
        waypointRenderer = getComponent<WaypointRenderer>();
    } else {
        waypointRenderer->FindLineRenderer();
        waypointRenderer->InitalizeLists();
        waypointRenderer->FindChildrenAndWaypointAnchors();
        waypointRenderer->DrawQuadraticCurve();
    }
    if (!trackManager) {
        Node* track = engine().findByName("TrackManager");
        trackManager = track ? track->getComponent<TrackManager>() : nullptr;
    } else {
        trackManager->FindWayPoints();
        trackManager->LightRangeUpdate();
        trackManager->WaypointSoundLevel();
    }
}

void WaypointeRendererBuilder::OnDisable() {
    // When the whole object goes inactive the component stays as it is; only disabling it on an
    // active object is undone.
    if (!node().activeInHierarchy()) return;
    setEnabled(true);
}

} // namespace avicle
