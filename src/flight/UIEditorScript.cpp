#include "flight/UIEditorScript.h"

#include "flight/CameraScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

namespace avicle {

using namespace engine;

void UIEditorScript::reflect(Reflector& r) {
    r.ref("cs", cs);
    r.field("goOnce", goOnce);
    r.field("description", description);
}

void UIEditorScript::Update() {
    if (!cs) cs = getComponent<CameraScript>();
    if (!cs) return;
    // Drones hidden by the chooser still count: they are in the scene, waiting to be chosen again.
    int drones = 0;
    engine().forEachNode([&](Node& n) {
        if (n.compareTag("Player")) ++drones;
        return true;
    });
    if (drones < 2) {
        CameraScript::showAll(cs->canvasSelectButtons, false);
        CameraScript::showAll(cs->canvasExitButtons, false);
        goOnce = false;
    } else if (!goOnce) {
        // The chooser then hides whichever does not apply.
        CameraScript::showAll(cs->canvasSelectButtons, true);
        CameraScript::showAll(cs->canvasExitButtons, true);
        goOnce = true;
    }
    if (cs->canvasTimeTrack) cs->canvasTimeTrack->setActive(engine().findByName("TrackManager") != nullptr);
}

} // namespace avicle
