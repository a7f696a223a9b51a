#include "scenes/ARMission.h"

#include "ar/ArDroneInvasionTutorial.h"
#include "ar/ArEnemyBornPos.h"
#include "ar/ArEnemySpawner.h"
#include "ar/ArGun.h"
#include "ar/ArGunShootBtn.h"
#include "ar/ArMiniMap.h"
#include "ar/ArMissionManager.h"
#include "ar/ArTarget.h"
#include "ar/ObjectSpawner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/ARSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scenes/AppWidgets.h"
#include "scenes/MeshBuilders.h"
#include "scenes/Minimap.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {


// A flying saucer with its health bar over it and a red ring that shows while it is aimed at.
Node& buildShip(Node& templates, const std::string& name, glm::vec4 hull) {
    Node& ship = templates.addChild(name);
    ship.setTag("Finish");
    auto* body = ship.addComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    ship.addComponent<BoxCollider>()->setSize({0.9f, 0.35f, 0.9f});
    solid(ship, "Hull", PrimitiveMesh::Sphere, {0, 0, 0}, {0.9f, 0.22f, 0.9f}, hull);
    solid(ship, "Dome", PrimitiveMesh::Sphere, {0, 0.1f, 0}, {0.4f, 0.3f, 0.4f}, {0.6f, 0.95f, 1.0f, 1});
    Node& ring = solid(ship, "Targeted", PrimitiveMesh::Cylinder, {0, 0, 0}, {1.3f, 0.012f, 1.3f},
                       {1.0f, 0.15f, 0.15f, 1});

    // The bar's canvas sits on a plain node above the ship: a canvas node's own place is its
    // rectangle's.
    Node& over = ship.addChild("OverHead");
    over.setLocalPosition({0, 0.45f, 0});
    Node& bar = over.addChild("HealthBar");
    rectData(bar);
    setSize(bar, {200, 24});
    auto* canvas = bar.addComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    bar.setLocalScale(glm::vec3(0.004f));
    Slider& health = slider(bar, "Health", {0.5f, 0.5f}, {0, 0}, {200, 24});
    health.interactable = false;
    if (Node* fill = health.node().find("Fill Area/Fill")) fill->getComponent<Image>()->color = {0.3f, 0.9f, 0.35f, 1};
    if (Node* handle = health.node().find("Handle Slide Area/Handle")) handle->setActive(false);

    auto* target = ship.addComponent<ArTarget>();
    target->slider = &health;
    target->targetImg = &ring;
    return ship;
}

Node& buildLandingMarker(Node& templates, const std::vector<Node*>& ships) {
    Node& marker = templates.addChild("LandingMarker");
    solid(marker, "Pad", PrimitiveMesh::Cylinder, {0, 0.003f, 0}, {1.0f, 0.003f, 1.0f}, {1.0f, 0.55f, 0.1f, 1});
    solid(marker, "Beacon", PrimitiveMesh::Cylinder, {0, 0.6f, 0}, {0.05f, 0.6f, 0.05f}, {1.0f, 0.8f, 0.2f, 1});
    auto* born = marker.addComponent<ArEnemyBornPos>();
    for (Node* s : ships)
        born->enemyList.push_back(s);
    return marker;
}

Node& buildImpact(Node& templates) {
    Node& impact = templates.addChild("Impact");
    auto* sparks = impact.addComponent<ParticleSystem>();
    sparks->emissionRate = 120.0f;
    sparks->startSpeed = 1.5f;
    sparks->startLifetime = 0.25f;
    sparks->maxParticles = 60;
    return impact;
}

} // namespace

Node& solid(Node& parent, const std::string& name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 size,
            glm::vec4 colour) {
    return shape(parent, name, mesh, at, size, colourMaterial(name, colour)).node();
}

void buildARPark(Scene& scene) {
    Node& park = scene.createNode("Park");
    Node& lawn = park.addChild("Lawn");
    lawn.addComponent<ARPlane>()->size = {40.0f, 40.0f};
    solid(lawn, "Grass", PrimitiveMesh::Plane, {0, 0, 10}, {4, 1, 4}, {0.42f, 0.68f, 0.33f, 1});
    solid(lawn, "Path", PrimitiveMesh::Box, {0, 0.002f, 8}, {1.6f, 0.004f, 30}, {0.82f, 0.74f, 0.58f, 1});
    Node& ground = park.addChild("Ground");
    ground.setLocalPosition({0, -0.14f, 10});
    ground.addComponent<BoxCollider>()->setSize({40.0f, 0.2f, 40.0f});
    const glm::vec3 trees[] = {{-6, 0, 14}, {5, 0, 17}, {-10, 0, 22}, {9, 0, 25}, {-3, 0, 28}, {12, 0, 12}};
    int i = 0;
    for (const glm::vec3& at : trees) {
        Node& tree = park.addChild("Tree" + std::to_string(++i));
        tree.setLocalPosition(at);
        solid(tree, "Trunk", PrimitiveMesh::Cylinder, {0, 0.8f, 0}, {0.3f, 0.8f, 0.3f}, {0.45f, 0.30f, 0.18f, 1});
        solid(tree, "Crown", PrimitiveMesh::Sphere, {0, 2.2f, 0}, {2.0f, 2.2f, 2.0f}, {0.2f, 0.52f, 0.24f, 1});
    }
    Node& sun = park.addChild("Sun");
    sun.setLocalEulerAngles({45, -30, 0});
    sun.addComponent<Light>()->type = LightType::Directional;
}

void buildARMission(Scene& scene, Node& drone, Node& canvas, Node& spawnerNode) {
    Node* templates = drone.parent();
    auto* spawner = spawnerNode.getComponent<ObjectSpawner>();

    // The drone's gun: its rays pass through the drone's own colliders.
    for (Collider* c : drone.getComponentsInChildren<Collider>(true))
        c->node().setLayer(kDroneLayer);
    drone.setLayer(kDroneLayer);
    auto* gun = drone.addComponent<ArGun>();
    gun->drone = &drone;
    Node& muzzle = drone.addChild("Muzzle");
    muzzle.setTag("effect");
    muzzle.setLocalPosition({0, 0, 0.45f});
    auto* flash = muzzle.addComponent<ParticleSystem>();
    flash->playOnAwake = false;
    flash->emissionRate = 0.0f;
    flash->startSpeed = 6.0f;
    flash->startLifetime = 0.12f;
    gun->fireParticle = flash;
    Node& shot = drone.addChild("GunSound");
    auto* shotSound = shot.addComponent<AudioSource>();
    shotSound->playOnAwake = false;
    shotSound->clip = AudioClip::load("Audio/arShot");
    gun->audioSource = shotSound;
    gun->impactEffect = &buildImpact(*templates);
    // The aiming marker: the drone's third child holds it, the tutorial makes it pulse.
    Node& aim = drone.addChild("AimMarker");
    solid(aim, "Reticle", PrimitiveMesh::Sphere, {0, 0, 1.2f}, glm::vec3(0.1f), {1.0f, 0.3f, 0.3f, 1});
    aim.setSiblingIndex(2);

    std::vector<Node*> ships = {&buildShip(*templates, "ShipRed", {0.85f, 0.22f, 0.28f, 1}),
                                &buildShip(*templates, "ShipPurple", {0.55f, 0.30f, 0.85f, 1})};
    Node& marker = buildLandingMarker(*templates, ships);

    // The score, the fire button, the mini-map and a button that calls one more ship.
    // Up between the Back button and the mini-map, clear of the tutorial pages below it.
    Text& score = label(canvas, "Score", "Enemies Crash: 0", 34, {0.5f, 1.0f}, {0, -36}, {520, 50}, kWhite);
    gun->enemiesCrashScore = &score;
    // A dark edge keeps the white score readable over the pale sky.
    auto* edge = score.node().addComponent<Outline>();
    edge->effectColor = {0.05f, 0.08f, 0.15f, 0.9f};
    edge->effectDistance = {2, -2};
    // Left of the right stick's ring, so that a thumb on one never presses the other.
    Node& fire = card(canvas, "FireButton", {1, 0}, {-370, 40}, {160, 160}, kBerry);
    label(fire, "Text", "FIRE", 40, kWhite);
    fire.addComponent<ArGunShootBtn>();
    // Round and opaque like the other missions' maps, so that no tree or sky shows through it; the
    // drone in the middle is an arrowhead that turns with it.
    Node& map = panel(canvas, "MiniMap", {1, 1}, {-24, -24}, {200, 200}, "disc");
    map.getComponent<Image>()->color = kMapRim;
    Node& face = panel(map, "Face", {0.5f, 0.5f}, {0, 0}, {184, 184}, "radar");
    face.getComponent<Image>()->color = kMapFace;
    Node& radar = fill(map, "Radar");
    auto* miniMap = radar.addComponent<ArMiniMap>();
    Node& me = panel(map, "Drone", {0.5f, 0.5f}, {0, 0}, {26, 26}, "map_arrow");
    miniMap->droneIcon = &me;
    for (Image* image : map.getComponentsInChildren<Image>(true))
        image->raycastTarget = false;
    auto* calls = canvas.addComponent<ArEnemySpawner>();
    calls->bornPosition = &marker;
    Button& callShip =
        colourButton(canvas, "CallShip", "+ Ship", {0, 1}, {24, -120}, {170, 70}, kSlate, calls, "SpawnButton", "", 26);
    spawner->placedControls.insert(spawner->placedControls.end(), {&fire, &callShip.node()});
    fire.setActive(false);
    callShip.node().setActive(false);

    // The end of the game and the tutorial, above the sticks.
    Node& panels = overlayCanvas(scene, "Panels", 40);
    Node& end = fill(panels, "EndGame");
    end.addComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.55f};
    Node& box = card(end, "Box", {0.5f, 0.5f}, {0, 0}, {620, 400}, kCard);
    label(box, "Title", "Game Over", 52, {0.5f, 1.0f}, {0, -40}, {560, 70}, kBerry);
    Text& finalScore = label(box, "FinalScore", "", 40, {0.5f, 1.0f}, {0, -140}, {560, 60}, kInk);
    colourButton(box, "Again", "Play again", {0.5f, 0.0f}, {-150, 40}, {260, 90}, kLeaf, spawner, "OpenScene",
                 "ARScene 1");
    colourButton(box, "Menu", "Menu", {0.5f, 0.0f}, {150, 40}, {260, 90}, kSlate, spawner, "Backbtn");
    end.setActive(false);
    Node& managerNode = scene.createNode("ArMissionManager");
    auto* manager = managerNode.addComponent<ArMissionManager>();
    manager->bornPosition = &marker;
    manager->endGamePannel = &end;
    manager->finalScoreText = &finalScore;
    auto* endSound = managerNode.addComponent<AudioSource>();
    endSound->playOnAwake = false;
    endSound->clip = AudioClip::load("Audio/arGameOver");
    manager->audioSource = endSound;

    // The tutorial panel, its first page set here: under the score and narrow enough to stand
    // between the sticks' rings, or above them on a squarer screen, since the player flies to the
    // first ship while a page shows.
    Node& page = card(panels, "TutorialPanel", {0.5f, 1.0f}, {0, -110}, {540, 360}, kCard);
    Text& title = label(page, "Title", "Alien Invasion!", 44, {0.5f, 1.0f}, {0, -30}, {460, 60}, kInk);
    Text& body = label(page, "Body", "Alien ships are landing around your drone. Let us learn how to stop them.", 30,
                       {0.5f, 1.0f}, {0, -100}, {480, 140}, kInk);
    Node& tutorialNode = scene.createNode("ArDroneInvasionTutorial");
    auto* tutorial = tutorialNode.addComponent<ArDroneInvasionTutorial>();
    Button& next = colourButton(page, "Next", "Next", {1, 0}, {-30, 30}, {200, 80}, kSky, tutorial, "Step1");
    Button& close = colourButton(page, "Close", "X", {1, 1}, {-16, -16}, {64, 64}, kSlate, tutorial, "Step1");
    Button& skip = colourButton(page, "Skip", "Skip", {0, 0}, {30, 30}, {200, 80}, kSlate, tutorial, "Step6");
    page.setActive(false);
    tutorial->pannel = &page;
    tutorial->tittleText = &title;
    tutorial->bodyText = &body;
    tutorial->nextBtn = &next;
    tutorial->closeBtn = &close;
    tutorial->skipButton = &skip;
    tutorial->miniMap = &map;
    tutorial->bornPosition = &marker;
    tutorial->missionManager = manager;
    tutorialNode.setActive(false);
}

} // namespace avicle
