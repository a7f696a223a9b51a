#include "scenes/RaceScene.h"

#include "app/SignInButtons.h"
#include "flight/CameraScript.h"
#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "flight/UIEditorScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "racing/DroneColorChange.h"
#include "racing/DroneRaceManager.h"
#include "racing/LineRendererShader.h"
#include "racing/PlayGameServices.h"
#include "racing/RaceAutopilot.h"
#include "racing/TrackManager.h"
#include "racing/WaypointDetector.h"
#include "racing/WaypointRenderer.h"
#include "racing/WaypointeRendererBuilder.h"
#include "scenes/TouchRig.h"
#include "scenes/UiBuilders.h"

#include <cmath>

namespace avicle {

using namespace engine;

namespace {

// The opening of a gate, in metres: wide enough for a drone at speed, low enough to aim at.
constexpr float kGateWidth = 5.0f;
constexpr float kGateHeight = 3.5f;
constexpr float kPipe = 0.3f;

const char* const kDroneNames[] = {"Drone", "DroneBlue", "DroneGreen", "DroneYellow"};
const char* const kColourMaterials[] = {"Materials/DroneRed", "Materials/DroneBlue", "Materials/DroneGreen",
                                        "Materials/DroneYellow"};

Node& shape(Node& parent, const std::string& name, PrimitiveMesh mesh, glm::vec3 at, glm::vec3 size,
            const std::shared_ptr<Material>& material) {
    Node& n = parent.addChild(name);
    n.setLocalPosition(at);
    n.setLocalScale(size);
    auto* r = n.addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(material);
    return n;
}

// A shape below a scaled node, placed and sized in the gate's metres: the parent's scale is
// divided out (the gate's parts are not rotated against each other).
Node& partOf(Node& parent, const std::string& name, glm::vec3 at, glm::vec3 size, const std::shared_ptr<Material>& m) {
    const glm::vec3 s = parent.localScale();
    Node& n = shape(parent, name, PrimitiveMesh::Box, at / s, size / s, m);
    return n;
}

// One gate: a frame of neon pipes round a trigger, two lights on top, its pass sound and the
// anchors of its piece of the guide line (the scene moves "pm0" to fit the track).
void buildWaypoint(Node& root) {
    Node& detector = root.addChild("Detector");
    auto* trigger = detector.addComponent<BoxCollider>();
    trigger->setSize({kGateWidth, kGateHeight, 1.2f});
    trigger->setIsTrigger(true);
    detector.addComponent<WaypointDetector>();

    // "NeonPipes" is the bottom pipe; the top pipe and the two posts are its children and share
    // its material, so the track colours the whole frame at once.
    auto neon = sceneryMaterial("NeonPipes", {0.25f, 0.25f, 0.3f, 1.0f}, {0.25f, 0.25f, 0.3f, 1.0f});
    const float halfW = kGateWidth * 0.5f + kPipe * 0.5f;
    const float halfH = kGateHeight * 0.5f + kPipe * 0.5f;
    Node& pipes = shape(root, "NeonPipes", PrimitiveMesh::Box, {0.0f, -halfH, 0.0f},
                        {kGateWidth + 2 * kPipe, kPipe, kPipe}, neon);
    partOf(pipes, "Top", {0.0f, 2 * halfH, 0.0f}, {kGateWidth + 2 * kPipe, kPipe, kPipe}, neon);
    Node& left = partOf(pipes, "Left", {-halfW, halfH, 0.0f}, {kPipe, kGateHeight, kPipe}, neon);
    Node& right = partOf(pipes, "Right", {halfW, halfH, 0.0f}, {kPipe, kGateHeight, kPipe}, neon);
    // The posts are solid: a drone that misses the opening bumps into them.
    left.addComponent<BoxCollider>();
    right.addComponent<BoxCollider>();

    Node& lights = root.addChild("lights");
    for (int side : {-1, 1}) {
        Node& l = lights.addChild(side < 0 ? "LightLeft" : "LightRight");
        l.setLocalPosition({side * halfW, halfH + 0.4f, 0.0f});
        auto* light = l.addComponent<Light>();
        light->type = LightType::Point;
        light->intensity = 2.0f;
    }

    Node& sound = root.addChild("sound");
    auto* source = sound.addComponent<AudioSource>();
    source->clip = AudioClip::tone("GatePass", 880.0f, 0.25f);
    source->playOnAwake = false;

    root.addChild("p0").setLocalPosition({0.0f, 0.0f, -8.0f});
    root.addChild("pm0").setLocalPosition({0.0f, 0.0f, -5.0f});
    root.addChild("p1").setLocalPosition({0.0f, 0.0f, 1.0f});
}

// A small panel with a caption and, as its second child, the time itself.
Text& timePanel(Node& parent, const std::string& name, const std::string& caption, glm::vec2 anchor, glm::vec2 at) {
    Node& p = panel(parent, name, anchor, at, {260, 90});
    p.getComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.75f};
    label(p, "Label", caption, {0.5f, 1.0f}, {0, -4}, {240, 30}, 20, {0.7f, 0.85f, 1.0f, 1.0f});
    return label(p, "Value", "00.00 sec", {0.5f, 0.0f}, {0, 6}, {240, 50}, 34);
}

// The scores open only for a player signed in to the game services (the menu's "Sign in"); until
// then the button is greyed out, as the menu's own scores button is, instead of doing nothing.
void boardButton(Button& b) {
    b.node().addComponent<SignInButtons>()->scoresButton = &b;
}

// The win screen: a shade over the whole screen holding the card; its children 7 and 8 hold the
// best time and this run's time at their child 1.
Node& buildWinScreen(Node& canvas, DroneRaceManager& manager, const std::string& board) {
    Node& win = panel(canvas, "WinScreen", {0.5f, 0.5f}, {0, 0}, {0, 0}, "");
    setAnchors(win, {0, 0}, {1, 1});
    setSizeDelta(win, {0, 0});
    win.addComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.45f};
    panel(win, "Card", {0.5f, 0.5f}, {0, 0}, {720, 500}).getComponent<Image>()->color = {0.05f, 0.07f, 0.14f, 1};
    panel(win, "Banner", {0.5f, 0.5f}, {0, 195}, {720, 110}).getComponent<Image>()->color = {0.1f, 0.7f, 0.4f, 1};
    label(win, "Title", "TRACK COMPLETE!", {0.5f, 0.5f}, {0, 195}, {680, 70}, 46);
    label(win, "Subtitle", "Every gate in order. Well flown!", {0.5f, 0.5f}, {0, 105}, {680, 40}, 24,
          {0.8f, 0.9f, 1.0f, 1.0f});
    button(win, "Restart", "FLY AGAIN", {0.5f, 0.5f}, {-240, -185}, {210, 70}, &manager, "SceneOpen");
    button(win, "Leave", "MENU", {0.5f, 0.5f}, {0, -185}, {210, 70}, &manager, "SceneOpen1", "Main");
    const auto row = [&](const char* name, const char* caption, float x) {
        Node& r = panel(win, name, {0.5f, 0.5f}, {x, -10}, {300, 130});
        r.getComponent<Image>()->color = {0.1f, 0.14f, 0.25f, 1.0f};
        label(r, "Label", caption, {0.5f, 1.0f}, {0, -8}, {280, 30}, 22, {0.7f, 0.85f, 1.0f, 1.0f});
        label(r, "Value", "00.00 sec", {0.5f, 0.0f}, {0, 14}, {280, 60}, 40);
    };
    boardButton(button(win, "Leaderboard", "LEADERBOARD", {0.5f, 0.5f}, {240, -185}, {210, 70}, &manager, board));
    row("Best", "BEST TIME", -170);
    row("Lap", "YOUR TIME", 170);
    win.setActive(false);
    return win;
}

// Bursts of confetti over the finish gate, shown at the finish.
Node& buildConfetti(Scene& scene, glm::vec3 at) {
    Node& confetti = scene.createNode("Confetti");
    confetti.setPosition(at + glm::vec3(0.0f, 3.0f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        Node& burst = confetti.addChild("Burst" + std::to_string(i));
        burst.setLocalEulerAngles({-60.0f, 90.0f * static_cast<float>(i), 0.0f});
        auto* p = burst.addComponent<ParticleSystem>();
        p->emissionRate = 80.0f;
        p->startSpeed = 7.0f;
        p->startLifetime = 2.5f;
        p->gravityModifier = 0.4f;
        p->maxParticles = 300;
    }
    confetti.setActive(false);
    return confetti;
}

} // namespace

std::vector<Ref<Node>> droneBodyParts(Node& drone) {
    std::vector<Ref<Node>> parts;
    for (MeshRenderer* r : drone.getComponentsInChildren<MeshRenderer>(true)) {
        std::shared_ptr<Material> m = r->sharedMaterial();
        if (m && m->name().find("Body") != std::string::npos) parts.emplace_back(&r->node());
    }
    return parts;
}

namespace {

Node& spawnRaceDrone(Engine& e, const std::string& name, glm::vec3 at, float yaw, const std::string& colour) {
    Node& drone = e.instantiate(*e.resources().loadTemplate("Drones/Drone"));
    drone.setName(name);
    drone.setPosition(at);
    drone.setEulerAngles({0.0f, yaw, 0.0f});
    flyWithRig(e, *drone.getComponent<DroneMovement>());
    auto* colours = drone.addComponent<DroneColorChange>();
    colours->PartsLlist = droneBodyParts(drone);
    colours->ChangeColor(droneMaterial(colour));
    drone.addComponent<RaceAutopilot>()->setEnabled(false);
    return drone;
}

float yawOf(glm::vec3 d) {
    return glm::degrees(std::atan2(d.x, d.z));
}

} // namespace

Text& label(Node& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 at,
            glm::vec2 size, int fontSize, glm::vec4 color) {
    Node& n = panel(parent, name, anchor, at, size, "");
    auto* t = n.addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    t->raycastTarget = false;
    return *t;
}

Node& buildFlightControls(Scene& scene) {
    buildTouchRig(scene);
    Node* rig = nullptr;
    // The layout screen belongs to the settings, not to a race or a mission: it still applies
    // the stored layout, but is neither drawn nor pressed here.
    for (const auto& root : scene.roots()) {
        if (root->name() == "Stik-Rig") rig = root.get();
        if (root->name() != "ControllerModeCanvas") continue;
        root->getComponent<Canvas>()->setEnabled(false);
        root->getComponent<GraphicRaycaster>()->setEnabled(false);
    }
    return *rig;
}

std::shared_ptr<Material> sceneryMaterial(const std::string& name, glm::vec4 color, glm::vec4 emission) {
    auto m = Material::create(name, color);
    m->setColor("_EmissionColor", emission);
    return m;
}

Node& scenery(Node* parent, Scene& scene, const std::string& name, PrimitiveMesh mesh, glm::vec3 position,
              glm::vec3 size, const std::shared_ptr<Material>& material, bool solid) {
    Node& n = parent ? parent->addChild(name) : scene.createNode(name);
    n.setLocalPosition(position);
    n.setLocalScale(size);
    auto* r = n.addComponent<MeshRenderer>();
    r->mesh = mesh;
    r->setSharedMaterial(material);
    if (solid) n.addComponent<BoxCollider>();
    return n;
}

void buildRaceScene(Scene& scene, const RaceTrackLayout& layout) {
    Engine& e = scene.engine();

    Node& sun = scene.createNode("Sun");
    sun.setEulerAngles({50.0f, -30.0f, 0.0f});
    sun.addComponent<Light>()->type = LightType::Directional;
    if (layout.surroundings) layout.surroundings(scene);

    // The track: its gates in flying order, each facing along the track.
    Node& trackNode = scene.createNode("TrackManager");
    auto* track = trackNode.addComponent<TrackManager>();
    track->waypointTemplate = e.resources().loadTemplate("Racing/Waypoint");
    const std::size_t count = layout.gates.size();
    for (std::size_t i = 0; i < count; ++i) {
        Node* gate = track->CreateWaypoint();
        gate->setName("Waypoint" + std::to_string(i));
        const glm::vec3 prev = i == 0 ? layout.start : layout.gates[i - 1];
        const glm::vec3 next = layout.gates[(i + 1) % count];
        gate->setPosition(layout.gates[i]);
        glm::vec3 along = next - prev;
        along.y = 0.0f;
        gate->setEulerAngles({0.0f, yawOf(along), 0.0f});
        // The guide line bends in front of each gate so that it passes through it straight.
        glm::vec3 back = layout.gates[i] - prev;
        back.y = 0.0f;
        const float lead = std::clamp(glm::length(back) * 0.45f, 2.0f, 12.0f);
        gate->find("pm0")->setLocalPosition({0.0f, 0.0f, -lead});
        if (i == 0) gate->find("p0")->setPosition(layout.start);
    }
    auto* line = trackNode.addComponent<LineRenderer>();
    line->setWidth(0.12f);
    line->setColor(layout.guideLine);
    auto guide = sceneryMaterial("GuideLine", layout.guideLine, layout.guideLine);
    guide->setShader("GuideLine");
    line->setSharedMaterial(guide);
    trackNode.addComponent<WaypointRenderer>();
    trackNode.addComponent<WaypointeRendererBuilder>();
    trackNode.addComponent<LineRendererShader>();

    // The drones, side by side on the start line, facing the first gate.
    const float yaw = yawOf(layout.gates.front() - layout.start);
    const glm::vec3 side = glm::vec3(std::cos(glm::radians(yaw)), 0.0f, -std::sin(glm::radians(yaw)));
    std::vector<Node*> drones;
    for (int i = 0; i < layout.drones; ++i) {
        const float offset = (static_cast<float>(i) - (layout.drones - 1) * 0.5f) * 2.5f;
        drones.push_back(&spawnRaceDrone(e, kDroneNames[i % 4], layout.start + side * offset, yaw, kColourMaterials[i % 4]));
        // A launch pad under each drone.
        scenery(nullptr, scene, "LaunchPad" + std::to_string(i), PrimitiveMesh::Cylinder,
                layout.start + side * offset - glm::vec3(0.0f, 1.3f, 0.0f), {0.9f, 0.04f, 0.9f},
                sceneryMaterial("Pad", {0.2f, 0.22f, 0.26f, 1}, {0.02f, 0.08f, 0.15f, 1}));
    }

    // The chase camera behind the drones.
    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.setPosition(layout.start + glm::vec3(0.0f, 2.0f, 0.0f) - glm::vec3(std::sin(glm::radians(yaw)), 0, std::cos(glm::radians(yaw))) * 5.0f);
    camera.setEulerAngles({14.0f, yaw, 0.0f});
    auto* cam = camera.addComponent<Camera>();
    cam->backgroundColor = layout.sky;
    cam->farClipPlane = 2000.0f;
    camera.addComponent<AudioListener>();
    auto* chase = camera.addComponent<DroneCamera>();
    if (layout.drones == 1) chase->activeDrone = drones.front();

    Node& controls = buildFlightControls(scene);

    // The race interface: the two times, the race buttons and, with several drones, the chooser.
    Node& canvas = overlayCanvas(scene, "RaceCanvas", 5);
    Node& times = panel(canvas, "TimePanels", {0.5f, 1.0f}, {0, -10}, {560, 100}, "");
    Text& best = timePanel(times, "BestTimePanel", "BEST", {0.0f, 0.5f}, {10, 0});
    Text& lap = timePanel(times, "LapTimePanel", "TIME", {1.0f, 0.5f}, {-10, 0});
    track->bestLapTime_UI = &best;
    track->lapTime_UI = &lap;
    chase->canvasTimeTrack = &times;

    Node& managerNode = scene.createNode("RaceManager");
    auto* manager = managerNode.addComponent<DroneRaceManager>();
    manager->droneCamera = chase;
    managerNode.addComponent<PlayGameServices>();

    Node& buttons = panel(canvas, "RaceButtons", {1.0f, 1.0f}, {-10, -10}, {170, 260}, "");
    button(buttons, "Restart", "RESTART", {0.5f, 1.0f}, {0, 0}, {170, 56}, manager, "SceneOpen");
    button(buttons, "Leave", "MENU", {0.5f, 1.0f}, {0, -64}, {170, 56}, manager, "SceneOpen1", "Main");
    boardButton(button(buttons, "Leaderboard", "BOARD", {0.5f, 1.0f}, {0, -128}, {170, 56}, manager,
                       layout.leaderboardButton));
    Node& colours = panel(canvas, "ColourButtons", {0.0f, 1.0f}, {10, -10}, {250, 60}, "");
    for (int i = 0; i < 4; ++i) {
        Button& b = button(colours, std::string("Colour") + std::to_string(i), "", {0.0f, 0.5f},
                           {static_cast<float>(i) * 62.0f, 0.0f}, {56, 56}, manager, "ChangeDroneColor",
                           kColourMaterials[i]);
        auto m = droneMaterial(kColourMaterials[i]);
        if (m) b.node().getComponent<Image>()->color = m->color();
    }
    Node& tracks = panel(canvas, "TrackButtons", {0.0f, 1.0f}, {10, -80}, {250, 150}, "");
    button(tracks, "Indoor", "INDOOR", {0.0f, 1.0f}, {0, 0}, {250, 44}, manager, "SceneOpen1", "DroneRace3D");
    button(tracks, "Moon", "MOON", {0.0f, 1.0f}, {0, -50}, {250, 44}, manager, "SceneOpen1", "moonScene");
    button(tracks, "City", "CITY", {0.0f, 1.0f}, {0, -100}, {250, 44}, manager, "SceneOpen1", "Scene day");

    // Choosing among several drones: browse, fly this one, back to choosing.
    // Along the bottom edge, below the drones and between the sticks.
    Node& select = panel(canvas, "SelectPanel", {0.5f, 0.0f}, {0, 16}, {520, 90}, "");
    button(select, "Left", "<", {0.0f, 0.5f}, {0, 0}, {90, 80}, chase, "PressedLeft");
    button(select, "Select", "FLY THIS DRONE", {0.5f, 0.5f}, {0, 0}, {300, 80}, chase, "Select");
    button(select, "Right", ">", {1.0f, 0.5f}, {0, 0}, {90, 80}, chase, "PressedRight");
    Node& exit = panel(canvas, "ExitPanel", {0.5f, 0.0f}, {0, 16}, {300, 70}, "");
    button(exit, "Back", "CHOOSE ANOTHER", {0.5f, 0.5f}, {0, 0}, {300, 64}, chase, "ReturnToPick");
    chase->canvasSelectButtons = {&select};
    chase->canvasExitButtons = {&exit};
    camera.addComponent<UIEditorScript>();

    Node& winCanvas = overlayCanvas(scene, "WinCanvas", 15);
    track->winScreen = &buildWinScreen(winCanvas, *manager, layout.leaderboardButton);
    track->confetti = &buildConfetti(scene, layout.gates.back());
    track->Controls = &controls;
}

void registerRaceScenes() {
    ResourceRegistry& r = ResourceRegistry::global();
    r.addTemplate("Racing/Waypoint", buildWaypoint);
    const struct {
        const char* path;
        glm::vec4 color;
    } colours[] = {
        {"Materials/DroneRed", {0.9f, 0.15f, 0.15f, 1.0f}},
        {"Materials/DroneBlue", {0.15f, 0.4f, 0.95f, 1.0f}},
        {"Materials/DroneGreen", {0.15f, 0.8f, 0.3f, 1.0f}},
        {"Materials/DroneYellow", {0.95f, 0.8f, 0.1f, 1.0f}},
    };
    for (const auto& c : colours) {
        const std::string name = std::string(c.path).substr(std::string("Materials/").size()) + "Body";
        const glm::vec4 color = c.color;
        r.add<Material>(c.path, [name, color] { return Material::create(name, color); });
    }
    registerIndoorRaceScene();
    registerMoonRaceScene();
    registerCityRaceScene();
    registerDroneSelectionScene();
}

} // namespace avicle
