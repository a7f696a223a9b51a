/*
 * Builds the firefighting level: a small town on a plateau, one house per level that can burn, a
 * drone with a water jet, and the screens around them. burningHouse prepares each house in a
 * dormant state, and buildCityScene lists the houses in level order in the FireBargadeManager. The
 * flight controls, second camera, spray button and end screen are shared by the fires, so they are
 * connected in a last loop once they exist. Several nodes are addressed by child position, so the
 * order in which children are added matters.
 */
#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "missions/FireBargadeManager.h"
#include "missions/FireExtingusher.h"
#include "missions/MapCanvasController.h"
#include "missions/MapMarker.h"
#include "missions/WaterSpray.h"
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "racing/DroneRaceManager.h"
#include "app/SceneOrientation.h"
#include "scenes/BuildIndices.h"
#include "scenes/Minimap.h"
#include "scenes/RaceScene.h"
#include "scenes/TouchRig.h"
#include "scenes/UiBuilders.h"

#include <cmath>

namespace avicle {

using namespace engine;

namespace {

// The city stands on a plateau far from the origin; the failure views of the timed levels look
// at the houses of levels 5 to 8 from their fixed places.
constexpr float kGround = 130.0f;
// Houses, camera and drone share this corner of the world: the start is 3 m above the ground and
// 30 m short of the level 0 house along z.
const glm::vec3 kDroneStart{3650.0f, kGround + 3.0f, -3880.0f};

// The place is the middle of the house's footprint at ground height; the walls and the collider
// rise from it. A timerSec of 0 stands for no limit.
struct HousePlace {
    glm::vec3 at;
    int timerSec;
};
// Levels 0 to 4 round the start, without a time limit; 5 to 8 where their failure cameras look
// (about 40 m ahead of each view), against the clock.
const HousePlace kHouses[FireBargadeManager::kLevels] = {
    {{3650, kGround, -3850}, 0},    {{3680, kGround, -3870}, 0},    {{3620, kGround, -3900}, 0},
    {{3690, kGround, -3920}, 0},    {{3615, kGround, -3875}, 0},    {{3735, kGround, -3975}, 90},
    {{3634, kGround, -3832}, 75},   {{3742, kGround, -3914}, 60},   {{3600, kGround, -3840}, 60},
};

// Adds a child that emits upwards: a pitch of -90 degrees turns its forward axis to the sky. A
// negative gravity factor lets particles drift up, as the smoke does with -0.05, while positive
// ones bring embers and sparks back down.
ParticleSystem& emitter(Node& parent, const std::string& name, glm::vec3 at, float rate, float speed, float life,
                        float gravity) {
    Node& n = parent.addChild(name);
    n.setLocalPosition(at);
    n.setLocalEulerAngles({-90, 0, 0});
    auto* p = n.addComponent<ParticleSystem>();
    p->emissionRate = rate;
    p->startSpeed = speed;
    p->startLifetime = life;
    p->gravityModifier = gravity;
    return *p;
}

// A house whose first child is its fire, in the order the fire needs: smoke 0, embers 1,
// flames 2, sparks 3, the glow light 4 and the burned-down remains 5.
Node& burningHouse(Scene& scene, int level, const HousePlace& place, const std::shared_ptr<Material>& wall) {
    Node& house = scene.createNode("House" + std::to_string(level));
    house.setPosition(place.at);
    // One box stands for the whole building: 8 high with its centre at 4, it spans the same space
    // as the walls drawn below.
    auto* solid = house.addComponent<BoxCollider>();
    solid->setSize({10, 8, 10});
    solid->setCenter({0, 4, 0});
    Node& fire = house.addChild("Fire");
    emitter(fire, "Smoke", {0, 9, 0}, 60, 3, 4, -0.05f);
    emitter(fire, "Embers", {0, 8, 0}, 20, 2, 1.5f, 0.1f);
    // A plain group, so that the three flame spheres take up a single place, index 2, among the
    // fire's children. They sit at x = -3, 0 and 3 and reach through the roof.
    Node& flames = fire.addChild("Flames");
    auto flame = sceneryMaterial("Flame", {1.0f, 0.45f, 0.05f, 1}, {1.0f, 0.35f, 0.0f, 1});
    for (int i = 0; i < 3; ++i)
        scenery(&flames, scene, "Flame" + std::to_string(i), PrimitiveMesh::Sphere,
                {-3.0f + 3.0f * static_cast<float>(i), 9.0f, 0.5f * static_cast<float>(i % 2)}, {2.2f, 3.2f, 2.2f}, flame,
                false);
    emitter(fire, "Sparks", {0, 9, 0}, 15, 5, 1, 0.3f);
    Node& glow = fire.addChild("Glow");
    glow.setLocalPosition({0, 10, 0});
    auto* light = glow.addComponent<Light>();
    light->color = {1.0f, 0.5f, 0.1f, 1};
    light->range = 25.0f;
    light->intensity = 3.0f;
    Node& burned = fire.addChild("BurnedDown");
    // Half a metre wider than the walls, so the ashes enclose their foot instead of sharing their
    // faces.
    scenery(&burned, scene, "Ruins", PrimitiveMesh::Box, {0, 1.5f, 0}, {10.5f, 3, 10.5f},
            sceneryMaterial("Ashes", {0.1f, 0.1f, 0.1f, 1}), false);
    // The ruins have their own switch besides the fire's: turning on the fire node alone still
    // leaves them hidden.
    burned.setActive(false);
    fire.setActive(false);
    scenery(&house, scene, "Walls", PrimitiveMesh::Box, {0, 4, 0}, {10, 8, 10}, wall, false);
    scenery(&house, scene, "Roof", PrimitiveMesh::Box, {0, 8.3f, 0}, {11, 0.6f, 11},
            sceneryMaterial("RoofTiles", {0.5f, 0.2f, 0.15f, 1}), false);

    auto* fireComponent = house.addComponent<FireExtingusher>();
    fireComponent->TimerSec = place.timerSec;
    fireComponent->fireWorkSound = AudioClip::tone("Firework", 1200.0f, 0.5f, 0.3f);
    // The component starts disabled to match its hidden fire and inactive marker, so that a house
    // does not burn merely because the scene was built.
    fireComponent->setEnabled(false);
    auto* marker = house.addComponent<MapMarker>();
    marker->markerSprite = "marker_fire";
    marker->markerSize = 22.0f;
    marker->isActive = false;

    // Fireworks over the house, lit at the win.
    Node& fireworks = scene.createNode("Fireworks" + std::to_string(level));
    // The bursts hang on a separate node above the roof, which leaves the house's child order
    // alone.
    fireworks.setPosition(place.at + glm::vec3(0, 16, 0));
    for (int i = 0; i < 3; ++i) {
        ParticleSystem& burst = emitter(fireworks, "Burst" + std::to_string(i), {-6.0f + 6.0f * static_cast<float>(i), 0, 0}, 90,
                                        9, 1.2f, 0.4f);
        // Each burst is switched off by itself while the parent stays on, so activating a listed
        // node is enough to show it.
        fireComponent->fireWorkList.emplace_back(&burst.node());
        burst.node().setActive(false);
    }
    return house;
}

void buildStreets(Scene& scene) {
    Node& city = scene.createNode("City");
    // The slab is 1 m thick and sunk by half of that, which puts its top exactly at kGround.
    scenery(&city, scene, "Ground", PrimitiveMesh::Box, {3660, kGround - 0.5f, -3890}, {400, 1, 400},
            sceneryMaterial("Asphalt", {0.3f, 0.31f, 0.33f, 1}));
    // Raised by a centimetre so that its underside meets the asphalt and its top lies 2 cm higher;
    // coplanar faces would flicker.
    scenery(&city, scene, "Park", PrimitiveMesh::Box, {3660, kGround + 0.01f, -3890}, {30, 0.02f, 20},
            sceneryMaterial("Lawn", {0.35f, 0.6f, 0.3f, 1}), false);
    auto tower = sceneryMaterial("Tower", {0.55f, 0.6f, 0.7f, 1});
    const glm::vec3 towers[] = {{3560, 0, -3950}, {3780, 0, -3840}, {3700, 0, -4040}, {3560, 0, -3760}, {3800, 0, -3990}};
    for (std::size_t i = 0; i < std::size(towers); ++i) {
        // The heights cycle through 30, 40 and 50 m. The third tower is 50 m tall, so its centre
        // goes to 130 + 25 = 155.
        const float h = 30.0f + 10.0f * static_cast<float>(i % 3);
        scenery(&city, scene, "Tower" + std::to_string(i), PrimitiveMesh::Box, towers[i] + glm::vec3(0, kGround + h / 2, 0),
                {16, h, 16}, tower);
    }
}

void buildCityScene(Scene& scene) {
    Engine& e = scene.engine();
    scene.createNode("Orientation").addComponent<SceneOrientation>();
    Node& sun = scene.createNode("Sun");
    sun.setEulerAngles({45, 30, 0});
    sun.addComponent<Light>()->type = LightType::Directional;
    buildStreets(scene);

    Node& managerNode = scene.createNode("FireBargadeManager");
    auto* manager = managerNode.addComponent<FireBargadeManager>();
    const std::shared_ptr<Material> walls[] = {sceneryMaterial("WallCream", {0.93f, 0.88f, 0.75f, 1}),
                                               sceneryMaterial("WallBrick", {0.7f, 0.4f, 0.32f, 1}),
                                               sceneryMaterial("WallBlue", {0.6f, 0.7f, 0.85f, 1})};
    std::vector<FireExtingusher*> fires;
    // kHouses is sized by kLevels. Raising that constant without adding rows would leave zeroed
    // entries, which means houses at the world origin with no limit.
    for (int level = 0; level < FireBargadeManager::kLevels; ++level) {
        Node& house = burningHouse(scene, level, kHouses[level], walls[level % 3]);
        // The position in this list is the level number, so houses must be added in ascending
        // order. The fire components are kept aside for the wiring at the end.
        manager->HouseOnFireList.emplace_back(&house);
        fires.push_back(house.getComponent<FireExtingusher>());
    }

    // The fire drone and its water.
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName("Drone");
    drone.setPosition(kDroneStart);
    // The component is dereferenced unchecked, so the drone template has to carry a DroneMovement;
    // buildDrone adds one.
    flyWithRig(e, *drone.getComponent<DroneMovement>());
    Node& water = drone.addChild("water");
    // The nozzle sits ahead of the nose, beyond the drone's own collider, which reaches 0.3
    // forward. The 8 degree pitch tips the jet slightly down.
    water.setLocalPosition({0, -0.1f, 0.6f});
    water.setLocalEulerAngles({8, 0, 0});
    auto* jet = water.addComponent<ParticleSystem>();
    // The jet stays dry at the start; the SPRAY button calls ToggleSpray on the WaterSpray that
    // holds this node. At speed 16 for 2 seconds a drop gets about 32 m forward at most.
    jet->playOnAwake = false;
    jet->emissionRate = 60;
    jet->startSpeed = 16;
    jet->startLifetime = 2;
    jet->gravityModifier = 0.4f;
    jet->collision = true;
    auto* spray = drone.addComponent<WaterSpray>();
    spray->water = &water;

    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    // Starts 2 m above and 4 m behind the drone, which faces +z, so the first picture already
    // shows it from the back.
    camera.setPosition(kDroneStart + glm::vec3(0, 2, -4));
    camera.addComponent<Camera>()->backgroundColor = {0.5f, 0.7f, 0.92f, 1};
    camera.addComponent<AudioListener>();
    camera.addComponent<DroneCamera>()->activeDrone = &drone;
    Node& uiCam = scene.createNode("UICamera");
    uiCam.setPosition(kDroneStart + glm::vec3(0, 40, -60));
    uiCam.setEulerAngles({30, 0, 0});
    uiCam.addComponent<Camera>()->backgroundColor = {0.05f, 0.07f, 0.15f, 1};
    // Off during flight, so the main camera provides the picture; the fires receive this node in
    // the last loop.
    uiCam.setActive(false);

    Node& controls = buildFlightControls(scene);

    Node& canvas = overlayCanvas(scene, "FireCanvas", 5);
    Node& sliderNode = panel(canvas, "FireHealthSlider", {0.5f, 1.0f}, {0, -20}, {420, 36});
    sliderNode.getComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.85f};
    Node& fill = panel(sliderNode, "Fill", {0.0f, 0.5f}, {0, 0}, {420, 36});
    // Stretched anchors with no extra size make the bar follow its parent's rectangle instead of
    // the fixed size given to panel.
    setAnchors(fill, {0, 0}, {1, 1});
    setSizeDelta(fill, {0, 0});
    fill.getComponent<Image>()->color = {1.0f, 0.4f, 0.1f, 1};
    auto* slider = sliderNode.addComponent<Slider>();
    slider->fillRect = &fill;
    slider->minValue = 0;
    slider->maxValue = 500;
    slider->wholeNumbers = true;
    slider->value = 500;
    // A gauge and not a control: it starts full at 500, and the player cannot drag it.
    slider->interactable = false;
    label(sliderNode, "Label", "FIRE", {0.5f, 0.5f}, {0, 0}, {400, 34}, 22);

    Text& countdown = label(canvas, "TimerText", "0", {0.5f, 1.0f}, {0, -70}, {200, 70}, 52, {1.0f, 0.9f, 0.3f, 1});
    // The ticking source shares the countdown's node, so number and sound are switched together.
    auto* tick = countdown.node().addComponent<AudioSource>();
    tick->clip = AudioClip::tone("Tick", 1000.0f, 0.05f, 0.2f);
    tick->loop = true;
    countdown.node().setActive(false);
    manager->timerText = &countdown;

    // The target method is given by name, so renaming ToggleSpray means changing this string as
    // well.
    Button& sprayButton = button(canvas, "SprayButton", "SPRAY", {1.0f, 1.0f}, {-280, -170}, {170, 90}, spray, "ToggleSpray");
    Node& menuNode = scene.createNode("SceneButtons");
    // There is no race here; the component is present for its SceneOpen1, which both the corner
    // menu and the end screen's Back button use to return to Main.
    auto* menu = menuNode.addComponent<DroneRaceManager>();
    Button& cornerMenu = button(canvas, "Menu", "MENU", {1.0f, 1.0f}, {-20, -20}, {180, 56}, menu, "SceneOpen1", "Main");
    manager->menuButton = &cornerMenu.node();

    // Level 0 shows how to fly to the fire with the minimap; later levels a short briefing.
    Node& tutorialHolder = panel(canvas, "TutorialHolder", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    tutorialHolder.addComponent<Animator>()->states = {"Idle", "MiniMap"};
    Node& tutorialFrame = panel(tutorialHolder, "Frame", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    Node& tutorial = panel(tutorialFrame, "Tutorial", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    Node& steps = panel(tutorial, "Steps", {0.5f, 0.5f}, {-300, 200}, {620, 130});
    steps.getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.9f};
    // A hint only: presses go through it.
    steps.getComponent<Image>()->raycastTarget = false;
    label(steps, "Text", "A house is on fire! Follow the flame on the minimap,", {0.5f, 1.0f}, {0, -15}, {600, 40}, 22);
    label(steps, "Text2", "then press SPRAY (or space) and aim the water at it.", {0.5f, 1.0f}, {0, -65}, {600, 40}, 22);
    // Only the innermost panel is hidden. The manager receives its parent, Tutorial, which stays
    // active.
    steps.setActive(false);
    manager->tutorial = &tutorial;
    // Left of the countdown above the middle, so that both can be read at once.
    Node& briefing = panel(canvas, "Briefing", {0.0f, 1.0f}, {20, -90}, {500, 120});
    briefing.getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.9f};
    briefing.getComponent<Image>()->raycastTarget = false;
    label(briefing, "Text", "Another fire! Put it out before it spreads.", {0.5f, 1.0f}, {0, -20}, {480, 40}, 22);
    // Built without a target method; the listener below does the work, since hiding a panel needs
    // no component.
    Button& gotIt = button(briefing, "OK", "GO!", {0.5f, 0.0f}, {0, 10}, {140, 50}, nullptr, "");
    Ref<Node> briefingRef(&briefing);
    // The closure holds a Ref and tests it before use, so a press after the panel has gone does
    // nothing.
    gotIt.onClick.add(&briefing, [briefingRef] {
        if (briefingRef) briefingRef->setActive(false);
    });
    briefing.setActive(false);
    manager->briefingMessage = &briefing;

    buildMinimap(canvas, drone);
    // The lookup is by name and unchecked, so it has to follow buildMinimap, which puts the map on
    // this canvas.
    auto* map = canvas.find("Minimap")->getComponent<MapCanvasController>();
    // The level 5 house is about 127 m from the start, outside the 80 m radius but within the 250
    // m maximum; hiding what lies outside the radius is therefore off.
    map->radarDistance = 80.0f;
    map->maxRadarDistance = 250.0f;
    map->hideOutOfRadius = false;

    // The end screen: child 0 the next-level button (hidden on failure), child 1 the title,
    // child 2 the menu button whose caption is its child 0 (Retry on failure).
    Node& endCanvas = overlayCanvas(scene, "EndCanvas", 15);
    Node& endHolder = panel(endCanvas, "EndScreen", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    endHolder.addComponent<Animator>()->states = {"Hidden", "FireExtingusherWinScreen"};
    // In the middle: the level's hint and briefing are gone by the time it shows.
    Node& end = panel(endHolder, "WinScreen", {0.5f, 0.5f}, {0, 0}, {620, 360});
    end.getComponent<Image>()->color = {0.06f, 0.09f, 0.16f, 0.95f};
    // The first child added, which makes it child 0. With x offsets of 140 and -140 and widths of
    // 240, the two buttons leave a gap of 40 between them.
    button(end, "Next", "NEXT LEVEL", {0.5f, 0.0f}, {140, 30}, {240, 70}, manager, "ChangeLevel");
    label(end, "Title", "FIRE OUT! WELL DONE!", {0.5f, 1.0f}, {0, -40}, {580, 70}, 40, {1.0f, 0.85f, 0.3f, 1});
    Button& back = button(end, "Back", "", {0.5f, 0.0f}, {-140, 30}, {240, 70}, menu, "SceneOpen1", "Main");
    // Its caption comes first among its children.
    Node& caption = back.node().addChild("Caption");
    rectData(caption);
    setAnchors(caption, {0, 0}, {1, 1});
    setSizeDelta(caption, {0, 0});
    auto* captionText = caption.addComponent<Text>();
    captionText->text = "MENU";
    captionText->fontSize = 24;
    captionText->alignment = TextAnchor::MiddleCenter;
    // Lets a press on the words reach the button beneath.
    captionText->raycastTarget = false;
    // The button builder may already have added children, so the caption is moved to the front
    // explicitly. Its own "Text" label is then hidden, or two captions would overlap.
    caption.setSiblingIndex(0);
    if (Node* unused = back.node().find("Text")) unused->setActive(false);
    end.setActive(false);

    Node& black = panel(endCanvas, "BlackImage", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    setAnchors(black, {0, 0}, {1, 1});
    setSizeDelta(black, {0, 0});
    // The panel is made with an empty sprite name and may come without an Image, so one is added
    // only when needed.
    auto* blackImage = black.getComponent<Image>() ? black.getComponent<Image>() : black.addComponent<Image>();
    blackImage->color = {0, 0, 0, 1};
    // The colour is opaque black, and the fade to 0 keeps the sheet invisible at first. As it
    // covers the whole screen, it must also let presses through.
    blackImage->crossFadeAlpha(0.0f);
    blackImage->raycastTarget = false;

    // The fires share one set of controls, camera, button and end screen, so a change to any of
    // these nodes affects each level.
    for (FireExtingusher* f : fires) {
        f->Controls = &controls;
        f->uiCam = &uiCam;
        f->waterButton = &sprayButton.node();
        f->winScreenUi = &end;
    }
}

} // namespace

void registerCityScene() {
    SceneRegistry::global().add("CityScene", buildCityScene, BuildIndex::CityScene);
}

} // namespace avicle
