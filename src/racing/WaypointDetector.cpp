/*
 * Turns a collision into a passed gate: Awake makes the collider a trigger and looks up the track
 * and the gate's sound, and OnTriggerEnter filters what flew in before it plays the sound and
 * tells the track. A failed lookup is logged and leaves a null reference, which the trigger code
 * checks.
 */
#include "racing/WaypointDetector.h"

#include "multiplayer/CheckMultiplayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/physics/BoxCollider.h"
#include "racing/TrackManager.h"

namespace avicle {

using namespace engine;

void WaypointDetector::reflect(Reflector& r) {
    r.ref("trackManager", trackManager);
    r.ref("thisCollider", thisCollider);
    r.ref("passSound", passSound);
}

void WaypointDetector::Awake() {
    thisCollider = getComponent<BoxCollider>();
    if (thisCollider) thisCollider->setIsTrigger(true);

    Node* track = engine().findByName("TrackManager", true);
    trackManager = track ? track->getComponent<TrackManager>() : nullptr;
    if (!trackManager)
        Debug::logError(std::string("Did not found TrackManager by name, try checking your track manager name. ->") +
                        (track ? " the object named \"TrackManager\" carries no TrackManager"
                               : " no object is named \"TrackManager\""));

    // The sound object is a sibling of this one, so the search starts at the parent, the same node
    // that is later reported as the gate.
    Node* sound = node().parent() ? node().parent()->find("sound") : nullptr;
    passSound = sound ? sound->getComponent<AudioSource>() : nullptr;
    if (!passSound)
        Debug::logError(std::string("Did not found sound gameobject. -> ") +
                        (sound ? "the \"sound\" object has no audio source" : "the gate has no \"sound\" object"));
}

void WaypointDetector::OnTriggerEnter(Collider& other) {
    // The collider hit may sit deep inside the drone, while the tag and the multiplayer component
    // are read from its root.
    Node* root = other.node().root();
    if (!root || !root->compareTag("Player")) return;
    // A networked drone counts only on the client that flies it.
    if (auto* multiplayer = root->getComponent<CheckMultiplayer>(); multiplayer && !multiplayer->viewIsMine) return;
    if (passSound) passSound->play();
    if (trackManager) trackManager->PassedThroughThisPoint(node().parent());
}

} // namespace avicle
