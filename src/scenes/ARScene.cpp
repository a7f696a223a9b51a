#include "scenes/ARScene.h"

#include "ar/ArArrow.h"
#include "ar/ArArrowActivate.h"
#include "ar/ObjectSpawner.h"
#include "ar/PlacementIndicator.h"
#include "flight/ControllerModes.h"
#include "flight/DroneMovement.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/ARSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/ARMission.h"
#include "scenes/AppWidgets.h"
#include "scenes/BuildIndices.h"
#include "scenes/TouchRig.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

// Where the device is when the session starts: a child's hands, looking down at the floor.
constexpr glm::vec3 kDevicePosition{0.0f, 1.1f, 0.0f};
constexpr float kDevicePitch = 22.0f;


// The room the device's camera sees: its floor is the plane the session detects.
void buildRoom(Scene& scene) {
    Node& room = scene.createNode("Room");
    Node& floor = room.addChild("Floor");
    auto* plane = floor.addComponent<ARPlane>();
    plane->size = {8.0f, 8.0f};
    solid(floor, "Boards", PrimitiveMesh::Plane, {0, 0, 3}, {0.8f, 1, 0.8f}, {0.78f, 0.62f, 0.44f, 1});
    solid(floor, "Rug", PrimitiveMesh::Cylinder, {0, 0.002f, 3}, {2.6f, 0.002f, 2.0f}, {0.36f, 0.55f, 0.78f, 1});
    // The real floor lies a little below the plane the session estimates.
    Node& ground = room.addChild("Ground");
    ground.setLocalPosition({0, -0.14f, 3});
    ground.addComponent<BoxCollider>()->setSize({8.0f, 0.2f, 8.0f});

    solid(room, "BackWall", PrimitiveMesh::Box, {0, 1.5f, 7}, {8, 3, 0.1f}, {0.93f, 0.90f, 0.84f, 1});
    solid(room, "LeftWall", PrimitiveMesh::Box, {-4, 1.5f, 3}, {0.1f, 3, 8}, {0.90f, 0.87f, 0.80f, 1});
    solid(room, "RightWall", PrimitiveMesh::Box, {4, 1.5f, 3}, {0.1f, 3, 8}, {0.90f, 0.87f, 0.80f, 1});
    Node& sofa = room.addChild("Sofa");
    sofa.setLocalPosition({-1.6f, 0, 6.2f});
    solid(sofa, "Seat", PrimitiveMesh::Box, {0, 0.25f, 0}, {2.2f, 0.5f, 0.9f}, {0.30f, 0.45f, 0.40f, 1});
    solid(sofa, "Back", PrimitiveMesh::Box, {0, 0.65f, 0.35f}, {2.2f, 0.8f, 0.2f}, {0.28f, 0.42f, 0.37f, 1});
    Node& plant = room.addChild("Plant");
    plant.setLocalPosition({2.6f, 0, 5.8f});
    solid(plant, "Pot", PrimitiveMesh::Cylinder, {0, 0.2f, 0}, {0.4f, 0.2f, 0.4f}, {0.72f, 0.38f, 0.25f, 1});
    solid(plant, "Leaves", PrimitiveMesh::Sphere, {0, 0.75f, 0}, {0.8f, 0.9f, 0.8f}, {0.25f, 0.58f, 0.28f, 1});
    Node& light = room.addChild("Sun");
    light.setLocalEulerAngles({50, -30, 0});
    auto* sun = light.addComponent<Light>();
    sun->type = LightType::Directional;
}

// The drone this scene places: the game's drone, flown with the lesson layout of the sticks (the
// left stick climbs and turns, the right one flies forward, back and sideways), and with the
// out-of-view arrow's watcher. It waits, inactive, until a copy is placed.
Node& buildARDrone(Scene& scene) {
    Engine& e = scene.engine();
    Node& holder = scene.createNode("Templates");
    holder.setActive(false);
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"), &holder);
    drone.setName("Drone");
    auto* flight = drone.getComponent<DroneMovement>();
    // The rig's left stick feeds the climbing and turning axes, its right stick the flying ones.
    flyWithRig(e, *flight);
    drone.addComponent<ArArrowActivate>()->body = drone.find("Body");
    return drone;
}

Camera& buildDevice(Scene& scene) {
    Node& device = scene.createNode("AR Camera");
    device.setTag("MainCamera");
    device.setLocalPosition(kDevicePosition);
    device.setLocalEulerAngles({kDevicePitch, 0, 0});
    auto* cam = device.addComponent<Camera>();
    cam->fieldOfView = 65.0f;
    cam->nearClipPlane = 0.05f;
    cam->backgroundColor = {0.62f, 0.66f, 0.70f, 1.0f};

    // The arrow hangs below the middle of the view and turns towards the drone.
    Node& arrow = device.addChild("Arrow");
    arrow.setLocalPosition({0.0f, -0.12f, 0.6f});
    auto* pointer = arrow.addComponent<ArArrow>();
    pointer->cam = cam;
    // A shaft and a pointed head along the arrow's forward axis, the head towards the drone and
    // wider than the shaft, so that it reads as an arrow from any side.
    Node& model = arrow.addChild("ArrowModel");
    const glm::vec4 orange{0.98f, 0.45f, 0.13f, 1};
    solid(model, "Shaft", PrimitiveMesh::Cylinder, {0, 0, -0.035f}, {0.024f, 0.045f, 0.024f}, orange)
        .setLocalEulerAngles({90, 0, 0});
    solid(model, "Head", PrimitiveMesh::Cone, {0, 0, 0.045f}, {0.07f, 0.035f, 0.07f}, orange)
        .setLocalEulerAngles({90, 0, 0});
    pointer->arrowObj = &model;
    return *cam;
}

Node& text(Node& parent, const std::string& name, glm::vec2 anchor, glm::vec2 at, glm::vec2 size, int fontSize,
           glm::vec4 colour) {
    return label(parent, name, "", fontSize, anchor, at, size, colour).node();
}

} // namespace

Node& buildARScene(Scene& scene, bool mission) {
    Node& session = scene.createNode("AR Session");
    session.addComponent<ARSession>();
    Camera& cam = buildDevice(scene);
    session.addComponent<ARRaycastManager>()->camera = &cam;
    if (mission)
        buildARPark(scene);
    else
        buildRoom(scene);
    Node& drone = buildARDrone(scene);

    Node& canvas = overlayCanvas(scene, "Canvas", 5);
    // The placement hints stand above the sticks, clear of the floor where the drone goes.
    Node& hint = card(canvas, "MoveToDetect", {0.5f, 0.5f}, {0, 200}, {760, 110}, {0.05f, 0.08f, 0.15f, 0.7f});
    label(hint, "Text", "Move your device slowly to find the floor", 32, kWhite);

    Node& indicator = scene.createNode("PlacementIndicator");
    auto* marker = indicator.addComponent<PlacementIndicator>();
    Node& visual = indicator.addChild("Visual");
    solid(visual, "Ring", PrimitiveMesh::Cylinder, {0, 0.004f, 0}, {0.32f, 0.004f, 0.32f}, {0.2f, 0.85f, 1.0f, 1});
    solid(visual, "Dot", PrimitiveMesh::Cylinder, {0, 0.006f, 0}, {0.08f, 0.006f, 0.08f}, {1, 1, 1, 1});
    marker->moveToDetect = &hint;

    Node& spawnerNode = scene.createNode("ObjectSpawner");
    auto* spawner = spawnerNode.addComponent<ObjectSpawner>();
    spawner->objectSpawan = &drone;
    Node& tapHint = card(canvas, "TapToPlace", {0.5f, 0.5f}, {0, 200}, {760, 110}, {0.05f, 0.08f, 0.15f, 0.7f});
    tapHint.getComponent<Image>()->raycastTarget = false; // the tap goes to the floor
    label(tapHint, "Text", "Tap the floor to put your drone there", 32, kWhite).raycastTarget = false;
    tapHint.setActive(false);
    spawner->placeHint = &tapHint;

    // The lesson texts: the blinking instruction at the top, the announcement in the middle.
    Node& warning = text(canvas, "WarningText", {0.5f, 1.0f}, {0, -40}, {900, 90}, 54, {1.0f, 0.86f, 0.2f, 1});
    warning.setActive(false);
    Node& centre = text(canvas, "CenterText", {0.5f, 0.5f}, {0, 60}, {1000, 110}, 64, kWhite);
    centre.setActive(false);
    // Dark edges keep both readable over whatever the camera sees.
    for (Node* n : {&warning, &centre}) {
        auto* edge = n->addComponent<Outline>();
        edge->effectColor = {0.05f, 0.08f, 0.15f, 0.9f};
        edge->effectDistance = {3, -3};
    }
    colourButton(canvas, "Back", "Back", {0, 1}, {24, -24}, {170, 76}, kSlate, spawner, "Backbtn", "", 28);

    // The passed panel: "DONE/DONE/Panel/Tie/Text", and the button to the next lesson.
    Node& doneCanvas = overlayCanvas(scene, "DONE", 30);
    Node& done = fill(doneCanvas, "DONE");
    done.addComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.45f};
    Node& panelNode = card(done, "Panel", {0.5f, 0.5f}, {0, 0}, {620, 380}, kCard);
    Node& tie = card(panelNode, "Tie", {0.5f, 1.0f}, {0, -40}, {560, 110}, kLeaf);
    label(tie, "Text", "", 36, captionOn(kLeaf));
    label(panelNode, "Stars", "\xE2\x98\x85 \xE2\x98\x85 \xE2\x98\x85", 54, {0.5f, 0.5f}, {0, -10}, {400, 70}, kSun);
    Button& next =
        colourButton(panelNode, "Next", "NEXT", {0.5f, 0.0f}, {0, 40}, {260, 90}, kSky, spawner, "DoneBtn", "", 34);
    spawner->lesson4DonebtnText = next.node().find("Text")->getComponent<Text>();
    done.setActive(false);

    // The layout is chosen in the menu's settings; here the controller-mode screen only applies it.
    ControllerModes& modes = buildTouchRig(scene);
    if (Canvas* screen = modes.node().getComponentInParent<Canvas>(true)) screen->setEnabled(false);
    // The sticks fly nothing before the drone is placed: "Stik-Panel", which holds every layout's
    // sticks and buttons, comes up with the drone; the layout chosen and the stick a lesson keeps
    // stay as they are set inside it.
    if (Node* sticks = modes.left ? modes.left->parent() : nullptr) {
        spawner->placedControls.push_back(sticks);
        sticks->setActive(false);
    }
    if (mission) buildARMission(scene, drone, canvas, spawnerNode);
    return spawnerNode;
}

void registerARScenes() {
    SceneRegistry::global().add(
        "ARScene", [](Scene& scene) { buildARScene(scene, false); }, BuildIndex::ARScene);
    SceneRegistry::global().add(
        "ARScene 1", [](Scene& scene) { buildARScene(scene, true); }, BuildIndex::ARScene1);
}

} // namespace avicle
