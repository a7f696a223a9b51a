#include "scenes/ProgrammingScene.h"

#include "EngineCore/Instruction/BlockInstructions/ZR_VirtualJoystick.h"
#include "EngineCore/ZR_AudioManager.h"
#include "EngineCore/ZR_ExecutionManager.h"
#include "EngineCore/ZR_MainEventsManager.h"
#include "EngineCore/ZR_ProgrammingEnv.h"
#include "EngineCore/ZR_TargetObject.h"
#include "EngineCore/ZR_VariablesManager.h"
#include "flight/DroneMovement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "scenes/BuildIndices.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

void buildProgramming(Scene& scene) {
    Engine& e = scene.engine();

    Node& floor = scene.createNode("Floor");
    floor.addComponent<BoxCollider>()->setSize({40.0f, 1.0f, 40.0f});
    floor.setLocalPosition({0.0f, -0.5f, 0.0f});

    // The programs move the drone's node directly: its own flight model stays off.
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setLocalPosition({0.0f, 1.0f, 0.0f});
    drone.getComponent<DroneMovement>()->setEnabled(false);
    drone.getComponent<Rigidbody>()->isKinematic = true;
    auto* target = drone.addComponent<ZR_TargetObject>();

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.setLocalPosition({0.0f, 6.0f, -10.0f});
    camera.setLocalEulerAngles({25.0f, 0.0f, 0.0f});
    camera.addComponent<Camera>();

    Node& managers = scene.createNode("Managers");
    managers.addComponent<ZR_MainEventsManager>();
    auto* execution = managers.addComponent<ZR_ExecutionManager>();
    managers.addComponent<ZR_VariablesManager>();
    auto* audio = managers.addComponent<ZR_AudioManager>();
    auto* source = managers.addComponent<AudioSource>();
    source->playOnAwake = false;
    audio->source = source;
    audio->audiosArray = {AudioClip::tone("Beep", 880.0f, 0.2f), AudioClip::tone("Boop", 440.0f, 0.3f),
                          AudioClip::tone("Buzz", 220.0f, 0.5f)};

    Node& canvas = overlayCanvas(scene, "Canvas");
    Node& area = panel(canvas, "Environment", {0.0f, 1.0f}, {20.0f, -20.0f}, {760.0f, 600.0f}, "workspace");
    area.addComponent<CanvasGroup>();
    Node& content = area.addChild("Content");
    rectData(content);
    setAnchors(content, {0, 1}, {0, 1});
    setPivot(content, {0, 1});
    setSize(content, {760.0f, 600.0f});
    content.addComponent<ZR_ProgrammingEnv>()->targetObject = target;

    button(canvas, "Play", "Play", {1.0f, 1.0f}, {-180.0f, -20.0f}, {140.0f, 60.0f}, execution, "Play");
    button(canvas, "Stop", "Stop", {1.0f, 1.0f}, {-20.0f, -20.0f}, {140.0f, 60.0f}, execution, "Stop");

    Node& joystick = panel(canvas, "VirtualJoystick", {1.0f, 0.0f}, {-20.0f, 20.0f}, {300.0f, 200.0f}, "");
    Node& buttons = joystick.addChild("Buttons");
    rectData(buttons);
    setAnchors(buttons, {0, 0}, {1, 1});
    setSizeDelta(buttons, {0, 0});
    for (int i = 0; i < 6; ++i) {
        Node& b =
            panel(buttons, "Button" + std::to_string(i + 1), {0.0f, 0.0f},
                  {10.0f + (i % 3) * 95.0f, 10.0f + (i / 3) * 95.0f}, {85.0f, 85.0f}, "joystick_button");
        b.addComponent<ZR_VirtualJoystickButton>();
    }
    joystick.addComponent<ZR_VirtualJoystick>();
}

} // namespace

void registerProgrammingScene() {
    SceneRegistry::global().add("Programming", buildProgramming, BuildIndex::Programming);
}

} // namespace avicle
