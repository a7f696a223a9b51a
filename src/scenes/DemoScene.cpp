/*
 * Runs a small scene that reports the engine's life cycle in the log. Start raises a run counter
 * in the settings store and launches the Blink routine, which toggles a child node at intervals
 * and ends by calling Done.
 */
#include "scenes/DemoScene.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "scenes/BuildIndices.h"

#include <string>

namespace avicle {

using namespace engine;

void DemoNarrator::reflect(Reflector& r) {
    r.field("blinks", blinks);
    r.field("blinkSeconds", blinkSeconds);
    r.field("runs", runs);
    r.method("Done", &DemoNarrator::Done);
}

void DemoNarrator::Awake() {
    Debug::log("demo: the narrator is created on node " + node().path());
}

void DemoNarrator::Start() {
    runs = Settings::getInt("demoRuns") + 1;
    Settings::setInt("demoRuns", runs);
    Debug::log("demo: first frame; this demo has run " + std::to_string(runs) + " time(s) here");
    startRoutine(Blink());
}

Routine DemoNarrator::Blink() {
    // The child is added after the component, so it is looked up here, once the routine runs.
    // Without it the blinks are still logged.
    Node* light = node().find("Light");
    for (int i = 1; i <= blinks; ++i) {
        co_await WaitForSeconds{blinkSeconds};
        // An odd number of blinks leaves the node in the opposite state: with the default 3 it
        // ends switched off.
        if (light) light->setActive(!light->activeSelf());
        Debug::log("demo: blink " + std::to_string(i) + " at " + std::to_string(Time::time()).substr(0, 4) +
                   " s");
    }
    Done();
}

void DemoNarrator::Done() {
    Debug::log("demo: done");
}

void DemoNarrator::OnDestroy() {
    Debug::log("demo: the narrator is destroyed");
}

void registerDemoScene() {
    ComponentRegistry::global().add<DemoNarrator>();
    SceneRegistry::global().add(
        "Demo",
        [](Scene& scene) {
            Node& root = scene.createNode("Demo");
            root.addComponent<DemoNarrator>();
            root.addChild("Light");
        },
        BuildIndex::Demo);
}

} // namespace avicle
