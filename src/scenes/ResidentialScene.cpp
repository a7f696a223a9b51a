/*
 * Builds the delivery scene: a small town with roads and houses, a drone over its home pad, a
 * pick-up pad, a drop-off pad and the interface around them. Registration stores the package
 * templates and the scene builder, and the builder later loads those templates by the same names.
 * DeliveryManager is created before the rest and then gets the location lists, the pads, the
 * labels and the job panel, while the buttons call back into it by method name. The drone's health
 * script is wired in the same way to its icons, the flight controls and the restart panel, so most
 * of the work here is connecting objects that must already exist.
 */
#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "missions/DeliveryDroneScript.h"
#include "missions/DeliveryManager.h"
#include "missions/DropoffPannel.h"
#include "missions/MapCanvasController.h"
#include "missions/MapMarker.h"
#include "missions/PickupPannel.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/BuildIndices.h"
#include "scenes/Minimap.h"
#include "scenes/RaceScene.h"
#include "scenes/TouchRig.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

// Where packages wait, each with its own kind of package, and where they go.
const glm::vec3 kPickUpSpots[] = {{-30, 0.1f, -30}, {32, 0.1f, -28}, {-34, 0.1f, 30}, {30, 0.1f, 34}};
// Entry i belongs to pick-up spot i, so the crate at index 3 goes with (30, 34). Both arrays are
// copied to the manager in this order; add, remove or move entries in the two together.
const char* const kPackages[] = {"Packages/Parcel", "Packages/Pizza", "Packages/Flowers", "Packages/Crate"};
// The drone's home pad, at the start of the road up the east side.
const glm::vec3 kHome{20, 0, -30};
// There are six of these against four pick-up spots, so the two lists do not pair up by index.
// Like the pick-up spots, they stand 0.1 above the ground, whose top is at height 0.
const glm::vec3 kDropOffSpots[] = {{-12, 0.1f, -44}, {14, 0.1f, -46}, {46, 0.1f, -8},
                                   {44, 0.1f, 14},   {-46, 0.1f, 10}, {8, 0.1f, 46}};

// Fills a template's root node, which must already belong to a scene because root.scene() is
// dereferenced. The box is raised by half its height so that the root lies at its base: a parcel
// 0.6 high is centred at 0.3.
void package(Node& root, glm::vec4 colour, glm::vec3 size, glm::vec4 band) {
    // Packages carry no colliders: a hooked package must not count as a crash.
    scenery(&root, *root.scene(), "Box", PrimitiveMesh::Box, {0, size.y * 0.5f, 0}, size, sceneryMaterial("Package", colour), false);
    // The band shares the box's centre and is 2% wider and taller, so its faces stand just outside
    // the box instead of coinciding with them. It covers a fifth of the depth: 0.16 on a parcel
    // 0.8 deep.
    scenery(&root, *root.scene(), "Band", PrimitiveMesh::Box, {0, size.y * 0.5f, 0}, size * glm::vec3(1.02f, 1.02f, 0.2f),
            sceneryMaterial("PackageBand", band), false);
}

// A pad of the job: its two children of its own (the pad and its light or celebration) come
// before the package that joins it.
Node& pad(Scene& scene, const std::string& name, glm::vec4 colour, const std::string& markerSprite) {
    Node& root = scene.createNode(name);
    // A trigger detects the drone without blocking it. Centred at 1.5 with a height of 3, it
    // reaches from the pad's origin to 3 above it, so its lower face stays level with the pad.
    auto* trigger = root.addComponent<BoxCollider>();
    trigger->setIsTrigger(true);
    trigger->setSize({3.0f, 3.0f, 3.0f});
    trigger->setCenter({0.0f, 1.5f, 0.0f});
    scenery(&root, scene, "Pad", PrimitiveMesh::Cylinder, {0, 0.05f, 0}, {3.0f, 0.05f, 3.0f},
            sceneryMaterial(name + "Glow", colour, colour * 0.6f), false);
    // The marker starts inactive, so a pad is not marked on the map until other code turns it on.
    auto* marker = root.addComponent<MapMarker>();
    marker->markerSprite = markerSprite;
    marker->markerSize = 22.0f;
    marker->isActive = false;
    return root;
}

// Everything hangs under one node. The ground, house walls and tree trunks are solid; roads, roofs
// and crowns pass false and get no collision.
void buildNeighbourhood(Scene& scene) {
    Node& town = scene.createNode("Neighbourhood");
    auto grass = sceneryMaterial("Grass", {0.35f, 0.6f, 0.3f, 1});
    auto road = sceneryMaterial("Road", {0.25f, 0.25f, 0.27f, 1});
    auto trunk = sceneryMaterial("Trunk", {0.45f, 0.3f, 0.18f, 1});
    auto leaves = sceneryMaterial("Leaves", {0.2f, 0.5f, 0.2f, 1});
    const std::shared_ptr<Material> walls[] = {sceneryMaterial("WallCream", {0.93f, 0.88f, 0.75f, 1}),
                                               sceneryMaterial("WallBlue", {0.6f, 0.72f, 0.85f, 1}),
                                               sceneryMaterial("WallRose", {0.9f, 0.7f, 0.7f, 1})};
    auto roof = sceneryMaterial("Roof", {0.6f, 0.25f, 0.2f, 1});
    scenery(&town, scene, "Ground", PrimitiveMesh::Box, {0, -0.5f, 0}, {220, 1, 220}, grass);
    // Two roads run each way, 8 wide, so the one at 20 covers 16 to 24. Their top is at 0.02, just
    // above the ground's top at 0, which keeps the two surfaces from flickering through each
    // other.
    for (float at : {-20.0f, 20.0f}) {
        scenery(&town, scene, "RoadX" + std::to_string(int(at)), PrimitiveMesh::Box, {0, 0.01f, at}, {220, 0.02f, 8}, road, false);
        scenery(&town, scene, "RoadZ" + std::to_string(int(at)), PrimitiveMesh::Box, {at, 0.01f, 0}, {8, 0.02f, 220}, road, false);
    }
    // Houses in the blocks between the roads, with their roofs.
    int n = 0;
    // The two tests together leave bx and bz at -2, 0 or 2, which gives nine houses at -44, 0 and
    // 44 on each axis, one of them at the centre of town. That spacing keeps them clear of the
    // roads at -20 and 20.
    for (int bx = -2; bx <= 2; ++bx) {
        for (int bz = -2; bz <= 2; ++bz) {
            if ((bx == 0 && bz == 0) || std::abs(bx) == 2 || std::abs(bz) == 2) {
                const glm::vec3 at{bx * 22.0f + (bx == 0 ? 0 : 8.0f * (bx > 0 ? 1 : -1)) * 0.0f, 0, bz * 22.0f};
                if (std::abs(bx) == 1 || std::abs(bz) == 1) continue;
                // Height and wall colour both follow n % 3: 5 and cream, 7 and blue, 9 and rose.
                // As each bx yields three houses, the look repeats by row along z.
                const float h = 5.0f + static_cast<float>(n % 3) * 2.0f;
                Node& house = scenery(&town, scene, "House" + std::to_string(n), PrimitiveMesh::Box,
                                      at + glm::vec3(0, h * 0.5f, 0), {9, h, 8}, walls[n % 3]);
                // The roof is a child of the scaled house, so its numbers are fractions of the
                // house. The walls end at 0.5, and a roof 0.2 thick centred at 0.6 sits exactly on
                // top.
                scenery(&house, scene, "Roof", PrimitiveMesh::Box, {0, 0.6f, 0}, {1.1f, 0.2f, 1.15f}, roof, false);
                ++n;
            }
        }
    }
    const glm::vec3 trees[] = {{-8, 0, -8}, {8, 0, 9}, {-9, 0, 10}, {10, 0, -9}, {-50, 0, -40}, {52, 0, 40}};
    for (std::size_t i = 0; i < std::size(trees); ++i) {
        Node& tree = scenery(&town, scene, "Tree" + std::to_string(i), PrimitiveMesh::Cylinder,
                             trees[i] + glm::vec3(0, 1.5f, 0), {0.5f, 1.5f, 0.5f}, trunk);
        scenery(&tree, scene, "Crown", PrimitiveMesh::Sphere, {0, 1.6f, 0}, {6, 2.5f, 6}, leaves, false);
    }
}

// Builds the job offer hidden and returns it for the manager to keep. Since panel() uses the
// anchor as pivot too, the two buttons span -240 to -20 and 20 to 240, leaving a gap of 40 between
// them.
Node& alertPanel(Node& canvas, DeliveryManager& manager) {
    Node& alert = panel(canvas, "JobAlert", {0.5f, 0.5f}, {0, 40}, {560, 260});
    alert.getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.95f};
    label(alert, "Title", "NEW DELIVERY JOB!", {0.5f, 1.0f}, {0, -20}, {520, 60}, 36, {1.0f, 0.85f, 0.3f, 1});
    label(alert, "Message", "A package is waiting. Will you fly it?", {0.5f, 0.5f}, {0, 10}, {520, 50}, 24);
    Button& accept = button(alert, "Accept", "ACCEPT", {0.5f, 0.0f}, {-130, 24}, {220, 70}, &manager, "Accept");
    Button& reject = button(alert, "Reject", "NOT NOW", {0.5f, 0.0f}, {130, 24}, {220, 70}, &manager, "Reject");
    // Either answer closes the offer.
    Ref<Node> self(&alert);
    // button() has already tied each answer to the manager's method; this adds a second listener
    // that just hides the panel. The Ref is tested first, so a click does nothing here once the
    // panel no longer exists.
    for (Button* b : {&accept, &reject})
        b->onClick.add(&alert, [self] {
            if (self) self->setActive(false);
        });
    alert.setActive(false);
    return alert;
}

void buildResidential(Scene& scene) {
    Engine& e = scene.engine();
    Node& sun = scene.createNode("Sun");
    sun.setEulerAngles({50, -40, 0});
    sun.addComponent<Light>()->type = LightType::Directional;
    buildNeighbourhood(scene);

    Node& managerNode = scene.createNode("DeliveryManager");
    auto* manager = managerNode.addComponent<DeliveryManager>();
    for (const glm::vec3& p : kPickUpSpots)
        manager->PickUpLocationList.push_back(p);
    for (const glm::vec3& p : kDropOffSpots)
        manager->DelvrLocationList.push_back(p);
    // The templates must be registered by now, which registerResidentialScene does before it adds
    // this scene.
    for (const char* path : kPackages)
        manager->DeliveryObjList.emplace_back(e.resources().loadTemplate(path));

    Node& pickUp = pad(scene, "PickUpPad", {1.0f, 0.8f, 0.1f, 1}, "marker_pickup");
    // Added after pad() has made its own "Pad" child, so the light is the second child and a
    // package joining later becomes the third. The drop-off pad keeps the same order.
    Node& beacon = pickUp.addChild("Beacon");
    beacon.setLocalPosition({0, 2, 0});
    beacon.addComponent<Light>()->color = {1.0f, 0.8f, 0.2f, 1};
    pickUp.addComponent<PickupPannel>();
    Node& dropOff = pad(scene, "DropOffPad", {0.2f, 0.9f, 0.4f, 1}, "marker_dropoff");
    Node& lamp = dropOff.addChild("Beacon");
    lamp.setLocalPosition({0, 2, 0});
    lamp.addComponent<Light>()->color = {0.3f, 1.0f, 0.5f, 1};
    auto* chime = dropOff.addComponent<AudioSource>();
    chime->clip = AudioClip::tone("HandOver", 660.0f, 0.4f);
    // Without this the chime would sound as the scene starts; the crash sound and the cheer below
    // are held back for the same reason.
    chime->playOnAwake = false;
    auto* handOver = dropOff.addComponent<DropoffPannel>();
    manager->pickUp = &pickUp;
    manager->dropOff = &dropOff;

    // The drone over its home pad; its body has a hook of its own, so a package is its second child.
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setPosition(kHome + glm::vec3(0, 3, 0));
    // Switches the drone to stick input and maps I, K, J and L onto the same climbing and turning
    // axes.
    flyWithRig(e, *drone.getComponent<DroneMovement>());
    drone.find("Body")->addChild("PackageHook");
    auto* crash = drone.addComponent<AudioSource>();
    crash->clip = AudioClip::tone("Crash", 140.0f, 0.3f);
    crash->playOnAwake = false;
    // The cheer goes off round the drone: the pad is switched off as the delivery counts.
    Node& cheer = drone.addChild("Celebration");
    // Turning by -90 about x points the node's local z axis upwards.
    cheer.setLocalEulerAngles({-90, 0, 0});
    auto* burst = cheer.addComponent<ParticleSystem>();
    burst->playOnAwake = false;
    burst->emissionRate = 60;
    burst->startSpeed = 6;
    burst->startLifetime = 1.5f;
    burst->gravityModifier = 0.5f;
    handOver->winParticle = burst;
    auto* health = drone.addComponent<DeliveryDroneScript>();
    health->audioSource = crash;
    scenery(nullptr, scene, "HomePad", PrimitiveMesh::Cylinder, kHome + glm::vec3(0, 0.05f, 0), {3, 0.05f, 3},
            sceneryMaterial("HomePad", {0.3f, 0.34f, 0.42f, 1}), false);

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    // This is (20, 5, -36), while the drone starts at (20, 3, -30), so the view opens 6 behind the
    // drone and 2 above it.
    camera.setPosition(kHome + glm::vec3(0, 5, -6));
    camera.addComponent<Camera>()->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    camera.addComponent<AudioListener>();
    camera.addComponent<DroneCamera>()->activeDrone = &drone;

    // The returned node is the root of the whole touch rig, so the health script can reach all the
    // flight controls through one pointer.
    health->Controls = &buildFlightControls(scene);

    Node& canvas = overlayCanvas(scene, "DeliveryCanvas", 5);
    // The empty sprite name makes panel() skip the Image, so this is an invisible holder. The
    // icons inside do name a sprite, because their Image is fetched and coloured below.
    Node& hearts = panel(canvas, "Health", {0.0f, 1.0f}, {20, -20}, {200, 60}, "");
    Image* icons[3];
    for (int i = 0; i < 3; ++i) {
        // Icons start 66 apart and are 56 wide, so the third ends at 188, inside the holder's 200.
        Node& icon = panel(hearts, "Health" + std::to_string(i + 1), {0.0f, 0.5f}, {i * 66.0f, 0}, {56, 56}, "knob");
        icons[i] = icon.getComponent<Image>();
        icons[i]->color = {0.2f, 0.9f, 0.4f, 1};
        icon.addComponent<Animator>()->states = {"Idle", "DroneDeliveryHealthImg"};
    }
    health->img1 = icons[0];
    health->img2 = icons[1];
    health->img3 = icons[2];

    Node& score = panel(canvas, "Score", {0.5f, 1.0f}, {0, -20}, {360, 70});
    score.getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.8f};
    manager->DroneDeliveryScore2 = &label(score, "Total", "Total Deliveries: 0", {0.5f, 0.5f}, {0, 0}, {340, 60}, 28);

    Button& online = button(canvas, "OnlineButton", "", {1.0f, 1.0f}, {-20, -20}, {200, 64}, manager, "OnlineBtn");
    // The bright green or red of the label reads on a dark button, not on a white one.
    online.node().getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.85f};
    // button() names its caption node "Text"; this lookup depends on that name. The manager gets
    // both the button's node and this label.
    Text* onlineLabel = online.node().find("Text")->getComponent<Text>();
    onlineLabel->text = "Online";
    onlineLabel->color = {0, 1, 0, 1};
    manager->onlineToggle = &online.node();
    manager->onlineToggleText = onlineLabel;
    // The online button above ends 84 below the top edge, so starting at 94 leaves a gap of 10.
    manager->menuButton =
        &button(canvas, "Menu", "MENU", {1.0f, 1.0f}, {-20, -94}, {200, 56}, manager, "ChangeScene", "Main").node();

    manager->jobAlert = &alertPanel(canvas, *manager);

    // The wreck ends the run: its panel shows how many packages made it, in the bare count.
    Node& restart = panel(canvas, "RestartPanel", {0.5f, 0.5f}, {0, 0}, {560, 300});
    restart.getComponent<Image>()->color = {0.2f, 0.05f, 0.05f, 0.95f};
    label(restart, "Title", "YOUR DRONE IS WRECKED!", {0.5f, 1.0f}, {0, -30}, {520, 60}, 34);
    label(restart, "Delivered", "PACKAGES DELIVERED", {0.5f, 0.5f}, {0, 40}, {520, 36}, 24, {0.9f, 0.85f, 0.8f, 1});
    manager->DroneDeliveryScore = &label(restart, "Count", "0", {0.5f, 0.5f}, {0, -10}, {200, 56}, 44,
                                         {1.0f, 0.85f, 0.3f, 1});
    button(restart, "Restart", "TRY AGAIN", {0.5f, 0.0f}, {-130, 30}, {220, 70}, manager, "Restart");
    button(restart, "Menu", "MENU", {0.5f, 0.0f}, {130, 30}, {220, 70}, manager, "ChangeScene", "Main");
    // Hidden only after its children are built; the health script receives the panel on the next
    // line.
    restart.setActive(false);
    health->RestartPannel = &restart;

    buildMinimap(canvas, drone);
    // buildMinimap has to run first, as it creates the node found here. The town is wider than the
    // radar distance: from the home pad to the drop-off at (8, 46) is about 77.
    auto* map = canvas.find("Minimap")->getComponent<MapCanvasController>();
    map->radarDistance = 60.0f;
    map->maxRadarDistance = 150.0f;
    map->hideOutOfRadius = false;
}

} // namespace

// Nothing is built here: the lambdas run when a template is loaded and buildResidential when the
// scene is. Using kPackages for the names keeps them equal to those the manager's list loads.
void registerResidentialScene() {
    ResourceRegistry& r = ResourceRegistry::global();
    r.addTemplate(kPackages[0], [](Node& n) { package(n, {0.75f, 0.55f, 0.3f, 1}, {0.8f, 0.6f, 0.8f}, {0.9f, 0.85f, 0.7f, 1}); });
    r.addTemplate(kPackages[1], [](Node& n) { package(n, {0.95f, 0.95f, 0.9f, 1}, {0.9f, 0.2f, 0.9f}, {0.9f, 0.2f, 0.1f, 1}); });
    r.addTemplate(kPackages[2], [](Node& n) { package(n, {0.95f, 0.5f, 0.7f, 1}, {0.5f, 0.9f, 0.5f}, {0.3f, 0.7f, 0.3f, 1}); });
    r.addTemplate(kPackages[3], [](Node& n) { package(n, {0.5f, 0.35f, 0.2f, 1}, {1.0f, 0.8f, 1.0f}, {0.2f, 0.2f, 0.2f, 1}); });
    SceneRegistry::global().add("Residential", buildResidential, BuildIndex::Residential);
}

} // namespace avicle
