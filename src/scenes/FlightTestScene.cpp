#include "scenes/FlightTestScene.h"

#include "flight/CameraController.h"
#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/BuildIndices.h"
#include "scenes/TouchRig.h"

namespace avicle {

using namespace engine;

namespace {

void buildFlightTest(Scene& scene) {
    Engine& e = scene.engine();
    Node& floor = scene.createNode("Floor");
    floor.addComponent<BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
    floor.setLocalPosition({0.0f, -0.5f, 0.0f});

    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setLocalPosition({0.0f, 1.0f, 0.0f});
    flyWithRig(e, *drone.getComponent<DroneMovement>());

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.setLocalPosition({0.0f, 3.0f, -6.0f});
    camera.setLocalEulerAngles({14.0f, 0.0f, 0.0f});
    camera.addComponent<Camera>();
    auto* follow = camera.addComponent<CameraController>();
    follow->Target = &drone;
    follow->camTransform = &camera;

    buildTouchRig(scene);
}

} // namespace

void registerFlightTestScene() {
    SceneRegistry::global().add("FlightTest", buildFlightTest, BuildIndex::FlightTest);
}

} // namespace avicle
