/*
 * Builds the workshop scene in code: bench, drone, removal tool, tray, confetti, camera and
 * interface. `buildWorkshop` creates the WorkShopManager first, then the helpers build their parts
 * and its references are filled in from them. After that, control runs by name: buttons and the
 * slider call reflected methods of the manager, the tool and the panel switch. Several parts start
 * inactive or disabled, and the manager or the tray turns them on as a job advances, so a part
 * left unconnected here is a step that does not happen later.
 */
#include "scenes/WorkshopScene.h"

#include "app/PanelSwitch.h"
#include "flight/ElisaScript.h"
#include "flight/Movement.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AppWidgets.h"
#include "scenes/BuildIndices.h"
#include "scenes/DroneTemplate.h"
#include "scenes/MeshBuilders.h"
#include "scenes/UiBuilders.h"
#include "workshop/PropellerRemovalTool.h"
#include "workshop/SwipeDetect.h"
#include "workshop/Tray.h"
#include "workshop/WorkShopManager.h"
#include "workshop/WorkshopDroneScript.h"

#include <cmath>

namespace avicle {

using namespace engine;

namespace {

// The bench drone: a small model of the game's drone, front towards +z, right towards +x.
struct Corner {
    const char* name; // "FrontRight" …
    // Must equal a sensor name in the `kRows` table of WorkShopManager.cpp: the manager recognises
    // a tapped corner by its node's name and ignores names it does not find.
    const char* sensor;
    glm::vec3 at; // the motor's place on the frame
    // Pointers to members, so that one loop can fill a different manager field for each corner.
    Ref<Node> WorkShopManager::*propeller;
    Ref<Node> WorkShopManager::*cap;
    Ref<Node> WorkShopManager::*sensorField;
};

// Half the side of the motor square: neighbouring motors are 0.18 apart, and each lies 0.09 *
// sqrt(2), about 0.127, from the centre.
constexpr float kArm = 0.09f;
const Corner kCorners[] = {
    {"FrontLeft",
     "FrontLeftSensor",
     {-kArm, 0, kArm},
     &WorkShopManager::fLeftProp,
     &WorkShopManager::fLeftCap,
     &WorkShopManager::fLeftSensor},
    {"FrontRight",
     "FrontRightSensor",
     {kArm, 0, kArm},
     &WorkShopManager::fRightProp,
     &WorkShopManager::fRightCap,
     &WorkShopManager::fRightSensor},
    {"RearRight",
     "RearRightSensor",
     {kArm, 0, -kArm},
     &WorkShopManager::rRightProp,
     &WorkShopManager::rRightCap,
     &WorkShopManager::rRightSensor},
    {"RearLeft",
     "RearLeftSensor",
     {-kArm, 0, -kArm},
     &WorkShopManager::rLeftProp,
     &WorkShopManager::rLeftCap,
     &WorkShopManager::rLeftSensor},
};

// Writes the drone's parts into the manager as it makes them, so the manager must exist first.
// Propellers, caps, sensors and the drop zone are all children of the drone and therefore follow
// when a job moves or turns it.
Node& buildDrone(Scene& scene, WorkShopManager& manager) {
    Node& drone = scene.createNode("Drone");
    const auto body = colourMaterial(kDroneBodyMaterial, kDroneBodyColour);
    const auto frame = colourMaterial("DroneFrame", {0.16f, 0.17f, 0.19f, 1.0f});
    // Darker than the flying drone's, to stand out against the workshop's pale wall.
    const auto blade = colourMaterial("DronePropeller", {0.3f, 0.33f, 0.38f, 1.0f});
    const auto capColour = colourMaterial("PropellerCap", {0.85f, 0.2f, 0.2f, 1.0f});
    const auto glow = colourMaterial("Sensor", {1.0f, 0.9f, 0.2f, 1.0f}, {0.9f, 0.75f, 0.1f, 1.0f});

    shape(drone, "DroneBody", PrimitiveMesh::Box, {0, 0, 0}, {0.1f, 0.04f, 0.14f}, body);
    shape(drone, "Canopy", PrimitiveMesh::Sphere, {0, 0.02f, 0.01f}, {0.07f, 0.03f, 0.09f}, frame);
    Node& battery = shape(drone, "Battery", PrimitiveMesh::Box, {0, -0.03f, 0}, {0.06f, 0.022f, 0.1f},
                          colourMaterial("Battery", {0.2f, 0.55f, 0.95f, 1.0f}))
                        .node();
    manager.Battery = &battery;

    std::vector<Ref<Node>> propellers;
    for (const Corner& c : kCorners) {
        // The arm's long side is z, so it is turned from +z towards its motor: atan2(x, z) gives
        // -45 degrees for FrontLeft and 135 for RearRight. Centred halfway out and as long as the
        // motor's distance, it runs from the middle of the frame to the motor.
        const float yaw = glm::degrees(std::atan2(c.at.x, c.at.z));
        shape(drone, std::string("Arm") + c.name, PrimitiveMesh::Box, c.at * 0.5f,
              {0.014f, 0.01f, glm::length(c.at)}, frame, {0, yaw, 0});
        shape(drone, std::string("Motor") + c.name, PrimitiveMesh::Cylinder, c.at + glm::vec3(0, 0.012f, 0),
              {0.024f, 0.012f, 0.024f}, frame);

        // The propeller: tagged "fan", a collider the finger can grab and a body the triggers see.
        Node& propeller = drone.addChild(std::string("Propeller") + c.name);
        propeller.setTag("fan");
        propeller.setLocalPosition(c.at + glm::vec3(0, 0.03f, 0));
        propeller.addComponent<BoxCollider>()->setSize({0.1f, 0.012f, 0.1f});
        auto* rigidbody = propeller.addComponent<Rigidbody>();
        // Kinematic and without gravity, the propeller stays where it is put instead of falling
        // off the frame.
        rigidbody->isKinematic = true;
        rigidbody->useGravity = false;
        shape(propeller, "Blade", PrimitiveMesh::Box, {0, 0, 0}, {0.11f, 0.003f, 0.014f}, blade);
        shape(propeller, "Blade2", PrimitiveMesh::Box, {0, 0, 0}, {0.014f, 0.003f, 0.11f}, blade);
        manager.*c.propeller = &propeller;
        propellers.emplace_back(&propeller);

        Node& cap = shape(drone, std::string("Cap") + c.name, PrimitiveMesh::Cylinder,
                          c.at + glm::vec3(0, 0.04f, 0), {0.018f, 0.006f, 0.018f}, capColour)
                        .node();
        manager.*c.cap = &cap;

        // The tap target over the propeller: a glowing marker round it.
        Node& sensor = drone.addChild(c.sensor);
        sensor.setLocalPosition(c.at + glm::vec3(0, 0.035f, 0));
        // Sensors stand 0.18 apart and reach 0.055 each, which leaves a gap of 0.07: two
        // neighbouring spheres never overlap.
        sensor.addComponent<SphereCollider>()->setRadius(0.055f);
        shape(sensor, "Marker", PrimitiveMesh::Sphere, {0, 0.012f, 0}, glm::vec3(0.04f), glow);
        manager.*c.sensorField = &sensor;
    }

    // Where the new propeller is dropped: switched on when it is ready.
    Node& dropZone = drone.addChild("DropZone");
    auto* zone = dropZone.addComponent<BoxCollider>();
    zone->setIsTrigger(true);
    zone->setSize({0.24f, 0.2f, 0.24f}); // the frame and no more: the tray is never inside it
    // Off at first because the mounted propellers already lie inside the zone: they sit 0.09 out,
    // and the zone reaches 0.12. The tray switches it on once the new propeller is back.
    zone->setEnabled(false);
    dropZone.addComponent<WorkshopDroneScript>()->workShopManager = &manager;

    // The propellers turn at the end: the animator and the spinner beside it are off until then.
    auto* animator = drone.addComponent<Animator>();
    animator->states = {"Spin"};
    animator->setEnabled(false);
    auto* spinner = drone.addComponent<ElisaScript>();
    // The same four nodes the manager refers to, so the propeller that was swapped spins with the
    // others.
    spinner->elisa = propellers;
    spinner->setEnabled(false);
    manager.animator = animator;
    manager.Drone = &drone;
    return drone;
}

// Heights are stacked under a drone that rests at the origin: the bench top ends at -0.07 + 0.02 =
// -0.05, the mat lies on it up to -0.046, and the battery's underside at -0.041 stays just clear
// of the mat.
void buildBench(Scene& scene) {
    Node& room = scene.createNode("Workshop");
    const auto wood = colourMaterial("Bench", {0.62f, 0.45f, 0.3f, 1.0f});
    const auto mat = colourMaterial("CuttingMat", {0.2f, 0.45f, 0.35f, 1.0f});
    shape(room, "BenchTop", PrimitiveMesh::Box, {0.05f, -0.07f, 0.1f}, {1.6f, 0.04f, 0.8f}, wood);
    shape(room, "Mat", PrimitiveMesh::Box, {0.0f, -0.048f, 0.05f}, {0.42f, 0.004f, 0.34f}, mat);
    shape(room, "BackWall", PrimitiveMesh::Box, {0.05f, 0.4f, 0.55f}, {2.4f, 1.4f, 0.04f},
          colourMaterial("Wall", {0.86f, 0.88f, 0.92f, 1.0f}));
    shape(room, "Shelf", PrimitiveMesh::Box, {0.5f, 0.55f, 0.5f}, {0.5f, 0.02f, 0.1f}, wood);
    Node& light = room.addChild("Sun");
    light.setLocalEulerAngles({50, 20, 0});
    light.addComponent<Light>()->type = LightType::Directional;
    Node& lamp = room.addChild("Lamp");
    lamp.setLocalPosition({0.0f, 0.7f, -0.2f});
    auto* point = lamp.addComponent<Light>();
    point->range = 2.0f;
    point->intensity = 0.6f;
}

// The tool's origin is at its jaw, with the shaft and grip above, so the tool poses in the
// manager's table say where the jaw goes.
Node& buildRemovalTool(Scene& scene) {
    Node& tool = scene.createNode("RemovalTool");
    // Parked up to the right of the drone until the removal button brings it over.
    tool.setPosition({0.45f, 0.45f, -0.02f});
    const auto steel = colourMaterial("Steel", {0.7f, 0.72f, 0.76f, 1.0f});
    shape(tool, "Shaft", PrimitiveMesh::Cylinder, {0, 0.06f, 0}, {0.012f, 0.05f, 0.012f}, steel);
    shape(tool, "Grip", PrimitiveMesh::Cylinder, {0, 0.13f, 0}, {0.03f, 0.03f, 0.03f},
          colourMaterial("Grip", {0.9f, 0.3f, 0.2f, 1.0f}));
    shape(tool, "Jaw", PrimitiveMesh::Box, {0, 0.005f, 0}, {0.04f, 0.01f, 0.012f}, steel);
    tool.addComponent<PropellerRemovalTool>();
    return tool;
}

Node& buildTray(Scene& scene) {
    Node& tray = scene.createNode("Tray");
    // `Tray::Start` remembers this place and later sends the tray towards it for the swap, so
    // moving it nearer would let the player see the swap happen.
    tray.setPosition({1.6f, 0.18f, 0.026f}); // off to the right until it is needed
    const auto plastic = colourMaterial("Tray", {0.25f, 0.6f, 0.9f, 1.0f});
    shape(tray, "Base", PrimitiveMesh::Box, {0, -0.02f, 0}, {0.16f, 0.01f, 0.16f}, plastic);
    shape(tray, "WallLeft", PrimitiveMesh::Box, {-0.08f, -0.005f, 0}, {0.008f, 0.03f, 0.16f}, plastic);
    shape(tray, "WallRight", PrimitiveMesh::Box, {0.08f, -0.005f, 0}, {0.008f, 0.03f, 0.16f}, plastic);
    shape(tray, "WallFront", PrimitiveMesh::Box, {0, -0.005f, -0.08f}, {0.16f, 0.03f, 0.008f}, plastic);
    shape(tray, "WallBack", PrimitiveMesh::Box, {0, -0.005f, 0.08f}, {0.16f, 0.03f, 0.008f}, plastic);
    // The trigger reaches well above the tray, so that a propeller let go over it drops in.
    auto* trigger = tray.addComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    // With the centre below, the trigger spans y from -0.04 to 0.16 around the tray's origin.
    trigger->setSize({0.18f, 0.2f, 0.2f});
    trigger->setCenter({0, 0.06f, 0});
    auto* solid = tray.addComponent<BoxCollider>();
    solid->setSize({0.16f, 0.01f, 0.16f});
    solid->setCenter({0, -0.02f, 0});
    auto* component = tray.addComponent<Tray>();
    // Handed over explicitly because the tray has two BoxColliders, and a lookup by type would not
    // say which one is meant.
    component->ownCollider = solid;
    return tray;
}

// Paper confetti that flutters down over the bench once it is shown: small coloured flakes, each
// drifting at its own speed (the flakes are sized for the bench, where particles would be too
// big).
Node& buildConfetti(Scene& scene) {
    Node& confetti = scene.createNode("Confetti");
    const glm::vec4 colours[] = {{0.95f, 0.25f, 0.3f, 1},
                                 {1.0f, 0.8f, 0.15f, 1},
                                 {0.25f, 0.75f, 0.35f, 1},
                                 {0.2f, 0.55f, 0.95f, 1},
                                 {0.9f, 0.4f, 0.85f, 1}};
    std::vector<std::shared_ptr<Material>> paper;
    // The bound must match the number of entries in `colours`.
    for (int i = 0; i < 5; ++i)
        paper.push_back(colourMaterial("Confetti" + std::to_string(i), colours[i]));
    for (int i = 0; i < 48; ++i) {
        // A fixed scatter, the same every time: spread across the view and above it.
        const float a = std::fmod(i * 0.618034f, 1.0f), b = std::fmod(i * 0.414214f, 1.0f),
                    c = std::fmod(i * 0.732051f, 1.0f);
        // For i = 1 the fractions are about 0.618, 0.414 and 0.732, which puts the flake near
        // (0.19, 0.94, 0.25). In general x stays within -0.55 to 0.65, y within 0.75 to 1.2 and z
        // within -0.15 to 0.4.
        const glm::vec3 at{-0.55f + 1.2f * a, 0.75f + 0.45f * b, -0.15f + 0.55f * c};
        Node& flake =
            shape(confetti, "Flake" + std::to_string(i), PrimitiveMesh::Box, at, {0.02f, 0.002f, 0.012f},
                  paper[static_cast<std::size_t>(i) % paper.size()], {a * 360.0f, b * 360.0f, c * 360.0f})
                .node();
        // The downward part lies between 0.12 and 0.22 and the sideways part within 0.015 either
        // way, so the flakes separate as they come down.
        flake.addComponent<Movement>()->movementVector = {0.03f * (b - 0.5f), -(0.12f + 0.1f * c), 0.0f};
    }
    // Inactive until `RotatePropeller` shows it, so the flakes wait above the view for the end of
    // a job.
    confetti.setActive(false);
    return confetti;
}

// The manager comes first because `buildDrone` fills it in; the tray, tool and canvas must exist
// before the lines that connect them to each other.
void buildWorkshop(Scene& scene) {
    Node& managerNode = scene.createNode("WorkShopManager");
    auto* manager = managerNode.addComponent<WorkShopManager>();

    buildBench(scene);
    Node& drone = buildDrone(scene, *manager);
    Node& tool = buildRemovalTool(scene);
    Node& tray = buildTray(scene);
    manager->RemovalTool = &tool;
    manager->Tray = &tray;
    manager->confettiParticle = &buildConfetti(scene);
    // The tray needs the drop zone's collider to switch it on. The name must match the node made
    // in `buildDrone`, since the result is used without a test.
    tray.getComponent<Tray>()->droneColi = drone.find("DropZone")->getComponent<BoxCollider>();

    Node& cameraNode = scene.createNode("Main Camera");
    cameraNode.setTag("MainCamera");
    cameraNode.setPosition({0.05f, 0.55f, -0.85f});
    cameraNode.setLocalEulerAngles({17.0f, 0.0f, 0.0f});
    auto* camera = cameraNode.addComponent<Camera>();
    camera->nearClipPlane = 0.05f;
    // The same colour as the back wall, so the view past the wall's edges matches it.
    camera->backgroundColor = {0.86f, 0.88f, 0.92f, 1.0f};

    // --- the interface -------------------------------------------------------------------------
    Node& canvas = overlayCanvas(scene, "Canvas");
    auto* scaler = canvas.getComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    Node& top = card(canvas, "TopBar", {0.5f, 1.0f}, {0, -16}, {860, 76}, kCard);
    Text& text = label(top, "TopText", "Choose a job: change a propeller or the battery", 32);
    manager->TopText = &text;
    // The manager and the tray write to one text: the manager up to the drag into the tray, the
    // tray during the swap, then the manager again at the end.
    tray.getComponent<Tray>()->topText = &text;

    colourButton(canvas, "Back", "Back", {0.0f, 1.0f}, {16, -16}, {150, 76}, kSlate, manager, "SwitchScene",
                 "Main");

    Button& removal = colourButton(canvas, "PropellerRemovalbtn", "Removal tool", {1.0f, 0.5f}, {-24, 0},
                                   {240, 90}, kBerry, manager, "ShowToolBtn");
    // Hidden until a propeller has been chosen and the drone has turned; `DeactiveSensors` shows
    // it.
    removal.node().setActive(false);
    manager->PropellerRemovalbtn = &removal.node();

    Slider& release = slider(canvas, "ReleaseSlider", {0.5f, 0.0f}, {0, 150}, {600, 36});
    release.setMinValue(0.0f);
    // `SliderChangeValue` lets the propeller go above 0.8, so with this range that is the last
    // fifth of the travel.
    release.setMaxValue(1.0f);
    // One move of the slider has two effects: the manager shifts the propeller and its cap, and
    // the tool turns.
    release.onValueChanged.addPersistent(manager, "SliderChangeValue");
    release.onValueChanged.addPersistent(tool.getComponent<PropellerRemovalTool>(), "OnSliderValueChange");
    tool.getComponent<PropellerRemovalTool>()->slider = &release;
    // Shown by the manager when the tool has reached the propeller, and hidden again at the
    // release.
    release.node().setActive(false);
    manager->slider = &release;

    // The two jobs; the bar goes while a job runs and comes back at its end.
    Node& bar = card(canvas, "BottomBar", {0.5f, 0.0f}, {0, 16}, {700, 110}, kCard);
    auto* barSwitch = bar.addComponent<PanelSwitch>();
    // The switch hides the very bar it sits on; the manager brings the bar back through its own
    // `bottomBar` reference.
    barSwitch->panel = &bar;
    Button& propellerJob = colourButton(bar, "PropellerJob", "Change a propeller", {0.0f, 0.5f}, {20, 0},
                                        {320, 80}, kSky, manager, "ChnagePropeller", "", 28);
    propellerJob.onClick.addPersistent(barSwitch, "Hide");
    Button& batteryJob = colourButton(bar, "BatteryJob", "Change the battery", {1.0f, 0.5f}, {-20, 0},
                                      {320, 80}, kLeaf, manager, "ChangeBattery", "", 28);
    batteryJob.onClick.addPersistent(barSwitch, "Hide");
    manager->bottomBar = &bar;
    // The manager disables a job's button when that job starts, so when the bar returns only a job
    // not yet done can be chosen.
    manager->propellerJobButton = &propellerJob;
    manager->batteryJobButton = &batteryJob;

    auto* swipe = managerNode.addComponent<SwipeDetect>();
    swipe->workShopManager = manager;
    // Off until the battery job starts, so that drags in the propeller job do not move the
    // battery.
    swipe->setEnabled(false);
    manager->swipeDetect = swipe;
}

} // namespace

void registerWorkshopScene() {
    SceneRegistry::global().add("workshop", buildWorkshop, BuildIndex::Workshop);
}

} // namespace avicle
