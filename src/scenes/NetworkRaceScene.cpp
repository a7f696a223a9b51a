#include "scenes/NetworkRaceScene.h"

#include "flight/DroneCamera.h"
#include "flight/DroneMovement.h"
#include "multiplayer/CheckMultiplayer.h"
#include "multiplayer/CreateRoomMenu.h"
#include "multiplayer/FinalScoreUpdate.h"
#include "multiplayer/LeaveRoomMenu.h"
#include "multiplayer/MultiplayerComponents.h"
#include "multiplayer/NetworkInstantiate.h"
#include "multiplayer/PlayerPosition.h"
#include "multiplayer/RaiseEvent.h"
#include "multiplayer/SimpleObjectMover.h"
#include "multiplayer/SingletonRefrences.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "racing/DroneColorChange.h"
#include "racing/DroneRaceManager.h"
#include "racing/RaceAutopilot.h"
#include "racing/TrackManager.h"
#include "scenes/BuildIndices.h"
#include "scenes/DroneTemplate.h"
#include "scenes/RaceScene.h"
#include "scenes/TouchRig.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

const struct {
    const char* path;
    float scale;
} kNetDrones[] = {{"Net/Racer", 1.0f}, {"Net/Scout", 0.8f}, {"Net/Heavy", 1.3f}};

// A drone of the online race: the common drone with its networked view, its ownership marker,
// the stream of its position, its colours and the autopilot (off).
void buildNetDrone(Node& root, float scale) {
    buildDrone(root);
    root.addComponent<NetworkView>();
    root.addComponent<CheckMultiplayer>();
    root.addComponent<SimpleObjectMover>()->_moveSpeed = 0.0f;
    if (Node* model = root.find("Model")) model->setLocalScale(glm::vec3(scale));
    root.addComponent<DroneColorChange>()->PartsLlist = droneBodyParts(root);
    root.addComponent<RaceAutopilot>()->setEnabled(false);
    if (auto* flight = root.getComponent<DroneMovement>()) flyWithRig(*Engine::current(), *flight);
}

// A floodlit stadium: grass, a running track, stands on two sides and light masts.
void buildStadium(Scene& scene) {
    Node& stadium = scene.createNode("Stadium");
    auto grass = sceneryMaterial("Grass", {0.22f, 0.55f, 0.25f, 1});
    auto lane = sceneryMaterial("Lane", {0.72f, 0.32f, 0.22f, 1});
    auto stand = sceneryMaterial("Stand", {0.55f, 0.6f, 0.7f, 1});
    auto seats = sceneryMaterial("Seats", {0.15f, 0.4f, 0.85f, 1});
    auto mast = sceneryMaterial("Mast", {0.8f, 0.82f, 0.85f, 1}, {0.2f, 0.2f, 0.2f, 1});
    scenery(&stadium, scene, "Ground", PrimitiveMesh::Box, {0, -0.5f, 0}, {140, 1, 140}, grass);
    scenery(&stadium, scene, "Lane", PrimitiveMesh::Cylinder, {0, 0.01f, 0}, {80, 0.02f, 80}, lane, false);
    scenery(&stadium, scene, "Infield", PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {66, 0.02f, 66}, grass, false);
    for (int side : {-1, 1}) {
        const float x = 58.0f * static_cast<float>(side);
        scenery(&stadium, scene, side < 0 ? "StandWest" : "StandEast", PrimitiveMesh::Box, {x, 4, 0}, {10, 8, 90},
                stand);
        scenery(&stadium, scene, side < 0 ? "SeatsWest" : "SeatsEast", PrimitiveMesh::Box, {x - 5.2f * side, 5, 0},
                {0.4f, 5, 86}, seats, false);
    }
    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? -50.0f : 50.0f;
        const float z = i % 2 == 0 ? -50.0f : 50.0f;
        scenery(&stadium, scene, "Mast" + std::to_string(i), PrimitiveMesh::Cylinder, {x, 10, z}, {0.8f, 10, 0.8f},
                mast);
        Node& lamp = stadium.addChild("Floodlight" + std::to_string(i));
        lamp.setLocalPosition({x * 0.9f, 20, z * 0.9f});
        auto* light = lamp.addComponent<Light>();
        light->range = 80.0f;
        light->intensity = 1.5f;
    }
}

// The panel that shows before the start: the count and what to do.
Node& buildStartScreen(Node& canvas, Text*& countdown, Node*& noRoom) {
    Node& screen = panel(canvas, "StartScreen", {0.5f, 0.5f}, {0, 40}, {560, 300});
    screen.getComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.85f};
    label(screen, "Title", "GET READY!", {0.5f, 1.0f}, {0, -20}, {520, 60}, 44);
    // The count is shown after a space (" 9"), and so is the mark that waits for the first one:
    // the box stands half a space to the left, so that the number itself is in the middle.
    countdown = &label(screen, "Countdown", " \xE2\x80\xA6", {0.5f, 0.5f}, {0, 10}, {520, 110}, 96,
                       {1.0f, 0.85f, 0.2f, 1.0f});
    setAnchoredPosition(countdown->node(), {-countdown->preferredWidthOf(" ") / 2.0f, 10.0f});
    label(screen, "Hint", "Fly through the lit gates in order. Go at 0!", {0.5f, 0.0f}, {0, 20}, {520, 40}, 24,
          {0.8f, 0.9f, 1.0f, 1.0f});
    Node& notice = panel(screen, "NoRoom", {0.5f, 0.5f}, {0, 10}, {520, 110}, "");
    label(notice, "Text", "You are not in a room, so this race cannot start. Press LEAVE to go back to the lobby.",
          {0.5f, 0.5f}, {0, 0}, {500, 110}, 28, {1.0f, 0.85f, 0.2f, 1.0f});
    notice.setActive(false);
    noRoom = &notice;
    return screen;
}

// One row of the results board: place, name, time.
void buildResultRow(Node& root) {
    rectData(root);
    setSizeDelta(root, {520, 56});
    auto* image = root.addComponent<Image>();
    image->color = {0.1f, 0.14f, 0.25f, 1.0f};
    auto* row = root.addComponent<PlayerPosition>();
    row->positionText = &label(root, "Position", "", {0.0f, 0.5f}, {10, 0}, {90, 50}, 30, {1.0f, 0.85f, 0.2f, 1});
    row->nameText = &label(root, "Name", "", {0.0f, 0.5f}, {110, 0}, {260, 50}, 28);
    // The nickname as its player typed it: "<Ann>" is a name, not a tag to hide.
    row->nameText->supportRichText = false;
    row->timeText = &label(root, "Time", "", {1.0f, 0.5f}, {-10, 0}, {130, 50}, 30);
}

void buildNetworkRace(Scene& scene) {
    Engine& e = scene.engine();
    // First, so that the spawner finds the settings asset.
    scene.createNode("SingletonRefrences").addComponent<SingletonRefrences>();

    RaceTrackLayout layout;
    layout.start = {0, 4.5f, -42};
    layout.gates = {{0, 4, -22},  {22, 5, -8}, {26, 4, 14},   {6, 5.5f, 30},
                    {-18, 4, 24}, {-28, 5, 4}, {-16, 4, -14}, {-6, 4.5f, -34}};
    layout.drones = 0;
    layout.sky = {0.35f, 0.55f, 0.85f, 1};
    layout.leaderboardButton = "ShowCityLeaderBoard";
    layout.surroundings = buildStadium;
    buildRaceScene(scene, layout);

    Node* trackNode = e.findByName("TrackManager", true);
    auto* track = trackNode->getComponent<TrackManager>();
    Node* rig = e.findByName("Stik-Rig", true);
    Node* canvas = e.findByName("RaceCanvas", true);
    auto* manager = e.findByName("RaceManager", true)->getComponent<DroneRaceManager>();
    auto* camera = e.findByName("Main Camera", true)->getComponent<DroneCamera>();
    // An online race has no restart, other tracks or win screen of its own: the results board
    // takes their place.
    for (const char* offline : {"RaceButtons", "TrackButtons"})
        e.findByName(offline, true)->setActive(false);
    destroyImmediate(e.findByName("WinCanvas", true));
    track->winScreen = nullptr;

    Node& exits = scene.createNode("Exits");
    auto* leave = exits.addComponent<LeaveRoomMenu>();
    auto* toMenu = exits.addComponent<CreateRoomMenu>();
    const auto backToLobby = [&](Button& b) {
        b.onClick.addPersistent(leave, "OnClick_LeaveRoom");
        b.onClick.addPersistent(manager, "SceneOpen1", "Lobby");
    };

    // The top bar before the start: what this is and the way out.
    Node& topBar = panel(*canvas, "TopBar", {1.0f, 1.0f}, {-10, -10}, {260, 130});
    topBar.getComponent<Image>()->color = {0.05f, 0.08f, 0.15f, 0.75f};
    label(topBar, "Title", "ONLINE RACE", {0.5f, 1.0f}, {0, -8}, {240, 40}, 26);
    backToLobby(button(topBar, "Leave", "LEAVE", {0.5f, 0.0f}, {0, 10}, {220, 60}, nullptr, ""));
    // While racing the top bar is gone: a small LEAVE rides with the sticks, shown with them.
    backToLobby(button(*e.findByName("Stik-Canvas", true), "LeaveRace", "LEAVE", {1.0f, 1.0f}, {-10, -10},
                       {150, 56}, nullptr, ""));

    Text* countdown = nullptr;
    Node* noRoom = nullptr;
    Node& start = buildStartScreen(*canvas, countdown, noRoom);

    // The results board, shown at the finish; its rows come as the times arrive.
    Node& boardCanvas = overlayCanvas(scene, "ScoreCanvas", 20);
    Node& board = panel(boardCanvas, "ScoreBoard", {0.5f, 0.5f}, {0, 0}, {600, 520});
    board.getComponent<Image>()->color = {0.05f, 0.07f, 0.14f, 0.95f};
    label(board, "Title", "RESULTS", {0.5f, 1.0f}, {0, -16}, {560, 60}, 44);
    Node& rows = panel(board, "Content", {0.5f, 1.0f}, {0, -90}, {540, 300}, "");
    auto* layoutGroup = rows.addComponent<VerticalLayoutGroup>();
    layoutGroup->spacing = 8.0f;
    layoutGroup->childControlHeight = false;
    layoutGroup->childForceExpandHeight = false;
    layoutGroup->childAlignment = TextAnchor::UpperCenter;
    Button& lobby = button(board, "Lobby", "BACK TO THE LOBBY", {0.5f, 0.0f}, {-140, 20}, {260, 64}, nullptr, "");
    backToLobby(lobby);
    Button& menu = button(board, "Menu", "MENU", {0.5f, 0.0f}, {140, 20}, {260, 64}, toMenu, "MainMenuOpen");
    // A little smaller than other buttons' captions, so that the longer one keeps clear of its ends.
    for (Button* b : {&lobby, &menu})
        b->node().find("Text")->getComponent<Text>()->fontSize = 22;
    board.setActive(false);
    track->scoreBoard = &board;

    Node& results = scene.createNode("FinalScoreUpdate");
    auto* scores = results.addComponent<FinalScoreUpdate>();
    scores->content = &rows;
    scores->scoreTile = e.resources().loadTemplate("Racing/ResultRow")->getComponent<PlayerPosition>();

    // The spawner on the start line and the countdown.
    Node& spawner = scene.createNode("NetworkInstantiate");
    spawner.setPosition(layout.start);
    auto* spawn = spawner.addComponent<NetworkInstantiate>();
    for (const auto& d : kNetDrones)
        spawn->_prefabsList.emplace_back(e.resources().loadTemplate(d.path));
    spawn->_prefab = spawn->_prefabsList.front();
    spawn->trackManager = track;
    spawn->color = e.findByName("ColourButtons", true);
    spawn->touchControls = rig;
    spawn->topBar = &topBar;
    spawn->StartScreen = &start;
    spawn->droneCamera = camera;

    auto* countdownEvents = scene.createNode("RaiseEvent").addComponent<RaiseEvent>();
    countdownEvents->_text = countdown;
    countdownEvents->networkInstantiate = spawn;
    countdownEvents->noRoomNotice = noRoom;

    rig->setActive(false);
    trackNode->setActive(false);
}

} // namespace

void registerNetworkRaceScene() {
    registerMultiplayerComponents();
    ResourceRegistry& r = ResourceRegistry::global();
    for (const auto& d : kNetDrones) {
        const float scale = d.scale;
        r.addTemplate(d.path, [scale](Node& root) { buildNetDrone(root, scale); });
    }
    r.addTemplate("Racing/ResultRow", buildResultRow);
    SceneRegistry::global().add("NetworkRace", buildNetworkRace, BuildIndex::NetworkRace);
}

} // namespace avicle
