#include "scenes/FlightTestScene.h"

#include "app/SceneOrientation.h"
#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "scenes/BuildIndices.h"
#include "scenes/MeshBuilders.h"
#include "scenes/TouchRig.h"

namespace avicle {

using namespace engine;

namespace {

constexpr glm::vec4 kSky{0.55f, 0.76f, 0.95f, 1.0f};

// A solid block standing on the ground: its collider and a shape of the same size.
void obstacle(Node& parent, const std::string& name, PrimitiveMesh mesh, glm::vec3 foot, glm::vec3 size,
              std::shared_ptr<Material> material, float yaw = 0.0f) {
    Node& n = parent.addChild(name);
    n.setLocalPosition(foot + glm::vec3(0, size.y * 0.5f, 0));
    n.setLocalEulerAngles({0, yaw, 0});
    n.addComponent<BoxCollider>()->setSize(size);
    // The cylinder is 2 tall at scale 1, the box 1.
    const glm::vec3 scale = mesh == PrimitiveMesh::Cylinder ? glm::vec3(size.x, size.y * 0.5f, size.z) : size;
    shape(n, "Shape", mesh, {0, 0, 0}, scale, std::move(material));
}

// A 200 m square of grass with a grid of lighter lines every 5 m over its middle 100 m, so that
// the player can see the drone move against the ground.
void buildGround(Scene& scene) {
    Node& floor = scene.createNode("Floor");
    floor.addComponent<BoxCollider>()->setSize({200.0f, 1.0f, 200.0f});
    floor.setLocalPosition({0.0f, -0.5f, 0.0f});
    shape(floor, "Ground", PrimitiveMesh::Plane, {0, 0.5f, 0}, {20, 1, 20},
          colourMaterial("Grass", {0.36f, 0.6f, 0.32f, 1.0f}));

    Node& grid = floor.addChild("Grid");
    grid.setLocalPosition({0, 0.5f, 0});
    const auto line = colourMaterial("GridLine", {0.78f, 0.88f, 0.74f, 1.0f});
    const auto mainLine = colourMaterial("GridAxis", {0.97f, 0.97f, 0.92f, 1.0f});
    for (int i = -10; i <= 10; ++i) {
        const float at = i * 5.0f;
        const auto& material = i == 0 ? mainLine : line;
        const float width = i == 0 ? 0.12f : 0.06f;
        shape(grid, "Line X " + std::to_string(i), PrimitiveMesh::Box, {0, 0.005f, at}, {100, 0.01f, width},
              material);
        shape(grid, "Line Z " + std::to_string(i), PrimitiveMesh::Box, {at, 0.005f, 0}, {width, 0.01f, 100},
              material);
    }
}

// Things to fly round and through, kept off the two straight lines the drone starts along (the
// z axis ahead of it and the x axis to its sides), except the gate, which it passes through.
void buildObstacles(Scene& scene) {
    Node& obstacles = scene.createNode("Obstacles");
    const auto crate = colourMaterial("Crate", {0.72f, 0.52f, 0.3f, 1.0f});
    const auto pillar = colourMaterial("Pillar", {0.82f, 0.83f, 0.86f, 1.0f});
    const auto gate = colourMaterial("Gate", {0.95f, 0.3f, 0.25f, 1.0f}, {0.35f, 0.06f, 0.04f, 1.0f});
    const auto tower = colourMaterial("Tower", {0.45f, 0.62f, 0.95f, 1.0f});

    // A gate 5 m wide and 4 m high straight ahead.
    obstacle(obstacles, "GatePostLeft", PrimitiveMesh::Box, {-2.7f, 0, 20}, {0.4f, 4.4f, 0.4f}, gate);
    obstacle(obstacles, "GatePostRight", PrimitiveMesh::Box, {2.7f, 0, 20}, {0.4f, 4.4f, 0.4f}, gate);
    obstacle(obstacles, "GateTop", PrimitiveMesh::Box, {0, 4.0f, 20}, {5.8f, 0.4f, 0.4f}, gate);

    obstacle(obstacles, "Crate1", PrimitiveMesh::Box, {6, 0, 8}, {1.5f, 1.5f, 1.5f}, crate, 20);
    obstacle(obstacles, "Crate2", PrimitiveMesh::Box, {7.2f, 0, 9.6f}, {1.0f, 1.0f, 1.0f}, crate, -10);
    obstacle(obstacles, "Crate3", PrimitiveMesh::Box, {6.4f, 1.5f, 8.2f}, {1.0f, 1.0f, 1.0f}, crate, 45);
    obstacle(obstacles, "Crate4", PrimitiveMesh::Box, {-9, 0, -6}, {2.0f, 2.0f, 2.0f}, crate, 30);
    obstacle(obstacles, "Pillar1", PrimitiveMesh::Cylinder, {-7, 0, 12}, {1.2f, 6.0f, 1.2f}, pillar);
    obstacle(obstacles, "Pillar2", PrimitiveMesh::Cylinder, {-12, 0, 26}, {1.2f, 8.0f, 1.2f}, pillar);
    obstacle(obstacles, "Pillar3", PrimitiveMesh::Cylinder, {12, 0, 30}, {1.2f, 7.0f, 1.2f}, pillar);
    obstacle(obstacles, "Tower", PrimitiveMesh::Box, {18, 0, -14}, {4.0f, 12.0f, 4.0f}, tower, 15);
}

void buildFlightTest(Scene& scene) {
    Engine& e = scene.engine();
    scene.createNode("Orientation").addComponent<SceneOrientation>();
    buildGround(scene);
    buildObstacles(scene);

    Node& sun = scene.createNode("Sun");
    // Low over the player's shoulder, so the faces the camera sees are lit.
    sun.setLocalEulerAngles({45.0f, 20.0f, 0.0f});
    auto* light = sun.addComponent<Light>();
    light->type = LightType::Directional;
    light->color = {1.0f, 0.97f, 0.9f, 1.0f};

    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setLocalPosition({0.0f, 1.0f, 0.0f});
    flyWithRig(e, *drone.getComponent<DroneMovement>());

    // The chase camera: behind the drone and turning with it; the wheel brings it closer.
    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.setLocalPosition(drone.transformPoint({0.0f, 2.0f, -4.0f}));
    camera.setLocalEulerAngles({14.0f, 0.0f, 0.0f});
    camera.addComponent<Camera>()->backgroundColor = kSky;
    camera.addComponent<DroneCamera>();

    buildTouchRig(scene);
}

} // namespace

void registerFlightTestScene() {
    SceneRegistry::global().add("FlightTest", buildFlightTest, BuildIndex::FlightTest);
}

} // namespace avicle
