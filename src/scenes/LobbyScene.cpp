/*
 * Builds the online lobby on one canvas and registers it together with the two row templates it
 * uses. The canvas holds a connect screen and a rooms layer; that layer has a create-or-join
 * screen and a current-room screen, the second inactive at first. Builders create nodes, then join
 * components to each other by pointers and to buttons by method names written as strings, so a
 * target has to exist before anything refers to it. The list menus are handed components of the
 * row templates, which registerLobbyScene must have registered before buildLobby loads them.
 */
#include "scenes/LobbyScene.h"

#include "multiplayer/CreateOrJoinRoomCanvas.h"
#include "multiplayer/CreateRoomMenu.h"
#include "multiplayer/EmptyListNotice.h"
#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/LeaveRoomMenu.h"
#include "multiplayer/MultiplayerComponents.h"
#include "multiplayer/PlayerListing.h"
#include "multiplayer/PlayerListingMenu.h"
#include "multiplayer/RandomCustomPropertyGernator.h"
#include "multiplayer/RoomCanvaces.h"
#include "multiplayer/RoomListing.h"
#include "multiplayer/RoomListingMenu.h"
#include "multiplayer/SingletonRefrences.h"
#include "multiplayer/TestConnect.h"
#include "platform/core/Engine.h"
#include "platform/net/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/AppWidgets.h"
#include "scenes/BuildIndices.h"
#include "scenes/UiBuilders.h"

namespace avicle {

using namespace engine;

namespace {

constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec4 kTeal{0.10f, 0.62f, 0.66f, 1.0f};
constexpr glm::vec4 kRow{0.90f, 0.94f, 1.0f, 1.0f};
// The view of the player list carries the ready calls; scene views have fixed ids.
constexpr int kPlayerListView = 1;

// A list container: rows of fixed height stacked from the top.
Node& rowList(Node& parent, const std::string& name, glm::vec2 at, glm::vec2 size) {
    Node& list = panel(parent, name, kTop, at, size, "");
    auto* layout = list.addComponent<VerticalLayoutGroup>();
    // Rows keep the height of 80 set by their own builders, and spare room is left empty instead
    // of being shared out among them. With this spacing n rows take 90n - 10 units: six fill the
    // room list's 530 exactly, and four players take 350 of their 410.
    layout->spacing = 10.0f;
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = TextAnchor::UpperCenter;
    return list;
}

// Fills the root of the "Lobby/RoomListing" template. RoomListing goes on the root itself because
// buildLobby fetches it from the template with getComponent, and it is added before the Button
// because the click needs it as its target.
void buildRoomRow(Node& root) {
    rectData(root);
    setSizeDelta(root, {560, 80});
    auto* image = root.addComponent<Image>();
    image->sprite = "panel";
    image->type = Image::Type::Sliced;
    image->color = kRow;
    auto* listing = root.addComponent<RoomListing>();
    root.addComponent<Button>()->onClick.addPersistent(listing, "Onclick_Button");
    Text& name = label(root, "Text", "", 30, {0.0f, 0.5f}, {30, 0}, {400, 70}, kInk, 3);
    // A room's name is what its maker typed: "<Sky>" is a name, not a tag to hide.
    name.supportRichText = false;
    listing->_text = &name;
    label(root, "Join", "JOIN", 26, {1.0f, 0.5f}, {-20, 0}, {120, 60}, kSky, 5);
}

// Fills the root of "Lobby/PlayerListing", with the same 560 by 80 footprint as a room row. There
// is no Button on it, so unlike a room row it gives a tap nothing to call.
void buildPlayerRow(Node& root) {
    rectData(root);
    setSizeDelta(root, {560, 80});
    auto* image = root.addComponent<Image>();
    image->sprite = "panel";
    image->type = Image::Type::Sliced;
    image->color = kRow;
    auto* listing = root.addComponent<PlayerListing>();
    listing->_text = &label(root, "Text", "", 30, {0.0f, 0.5f}, {30, 0}, {420, 70}, kInk, 3);
    // A nickname shows as its player typed it: "<Ann>" is a name, not a tag to hide.
    listing->_text->supportRichText = false;
    // The tick: a green badge with a check mark.
    Node& tick = card(root, "Tick", {1.0f, 0.5f}, {-20, 0}, {64, 64}, kLeaf);
    label(tick, "Check", "\xE2\x9C\x93", 44, kWhite);
    // Hidden in the template, so a row made from it starts unticked; the listing keeps the node to
    // be able to show it.
    tick.setActive(false);
    listing->tickImage = &tick;
}

// The connect screen: the name, the connect button, the loading screen and the no-network note.
TestConnect& buildConnectScreen(Node& canvas, CreateRoomMenu& createMenu) {
    Node& screen = fill(canvas, "ConnectScreen");
    // TestConnect sits on the parent of the name, loading and no-network panels, so switching one
    // of those off does not deactivate the component that holds them.
    auto* connect = screen.addComponent<TestConnect>();

    Node& name = fill(screen, "NameScreen");
    name.addComponent<Image>()->color = {0.86f, 0.93f, 1.0f, 1.0f};
    Node& box = card(name, "Box", kCentre, {0, 40}, {640, 640}, kCard);
    label(box, "Title", "Online Race", 54, kTop, {0, -40}, {600, 80}, kInk);
    label(box, "Message", "Race up to three friends. What's your name?", 28, kTop, {0, -130}, {560, 80}, kSlate);
    InputField& field = textField(box, "NameInput", "Your name", kTop, {0, -240}, {520, 80});
    field.characterLimit = 20;
    connect->nameInputField = &field;
    // This warning and the connect-failed note below share one place, so they would print over
    // each other if both were active; both start hidden. TestConnect is given their nodes, not
    // their Text components, because it is a node that is switched on and off.
    Text& warning = label(box, "WarningText", "Please type a name first", 26, kTop, {0, -330}, {520, 40}, kBerry);
    warning.node().setActive(false);
    connect->warningText = &warning.node();
    Text& failed = label(box, "ConnectFailed", "Could not reach the race server. Try again.", 24, kTop,
                         {0, -330}, {600, 40}, kBerry);
    failed.node().setActive(false);
    connect->connectFailedText = &failed.node();
    colourButton(box, "Connect", "Connect", kTop, {0, -390}, {420, 96}, kTeal, connect, "ConnectToServer");
    // This button and Back call CreateRoomMenu, which lives on the create-or-join screen; that is
    // why the function takes it as a parameter. Their widths of 250 and 210, centred on -110 and
    // 150, leave a gap from x = 15 to x = 45.
    colourButton(box, "ChooseDrone", "Pick a drone", kTop, {-110, -510}, {250, 80}, kSun, &createMenu,
                 "ChooseDrone", "", 26);
    colourButton(box, "Back", "Menu", kTop, {150, -510}, {210, 80}, kSlate, &createMenu, "MainMenuOpen", "", 26);
    connect->NameScreen = &name;

    Node& loading = fill(screen, "LoadingScreen");
    loading.addComponent<Image>()->color = {0.86f, 0.93f, 1.0f, 1.0f};
    Node& wait = card(loading, "Box", kCentre, {0, 0}, {560, 240}, kCard);
    label(wait, "Text", "Connecting\xE2\x80\xA6", 44, kInk);
    loading.setActive(false);
    connect->loadingScreen = &loading;

    // A note along the top: it never covers the connect button.
    Node& offline = card(screen, "InternetCheckPanel", kTop, {0, -20}, {680, 110}, kSun);
    // Neither the card nor its text takes raycasts, so a tap on the note reaches whatever lies
    // under it.
    offline.getComponent<Image>()->raycastTarget = false;
    label(offline, "Text", "No internet connection. Check your Wi-Fi, then connect.", 26, kInk).raycastTarget = false;
    offline.setActive(false);
    connect->internetCheckPanel = &offline;
    return *connect;
}

void buildLobby(Scene& scene) {
    Engine& e = scene.engine();
    Node& camera = scene.createNode("Main Camera");
    camera.setTag("MainCamera");
    camera.addComponent<Camera>()->backgroundColor = {0.86f, 0.93f, 1.0f, 1.0f};
    scene.createNode("SingletonRefrences").addComponent<SingletonRefrences>();

    Node& canvas = overlayCanvas(scene, "Canvas");
    // Positions and sizes below are in units of a 720 by 1280 portrait layout, so a 1080 by 1920
    // screen shows them 1.5 times as large. On other shapes, the 0.5 gives the width ratio and the
    // height ratio equal weight.
    auto* scaler = canvas.getComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    scaler->matchWidthOrHeight = 0.5f;
    fill(canvas, "Background").addComponent<Image>()->color = {0.86f, 0.93f, 1.0f, 1.0f};

    Node& rooms = fill(canvas, "RoomCanvaces");
    auto* root = rooms.addComponent<RoomCanvaces>();

    // Create or join: the room name with its create button, the open rooms below.
    Node& createOrJoin = fill(rooms, "CreateOrJoinRoomCanvas");
    auto* createOrJoinScreen = createOrJoin.addComponent<CreateOrJoinRoomCanvas>();
    Node& header = card(createOrJoin, "Header", kTop, {0, 0}, {720, 150}, kTeal);
    // Once the anchors span the parent's full width, the width in the size delta is added to that
    // span. It therefore has to go back to 0, or the 720 given to card would make the header far
    // too wide.
    setAnchors(header, {0, 1}, {1, 1});
    setSizeDelta(header, {0, 150});
    label(header, "Title", "Online Race", 56, kWhite);
    Node& create = card(createOrJoin, "CreateRoom", kTop, {0, -180}, {640, 260}, kCard);
    auto* createMenu = create.addComponent<CreateRoomMenu>();
    label(create, "Title", "Make a room", 34, kTop, {0, -20}, {600, 50}, kInk);
    // The field and its button share a line: 400 wide centred on -90 ends at x = 110, and 170 wide
    // centred on 215 starts at x = 130.
    InputField& roomName = textField(create, "RoomName", "Room name", kTop, {-90, -90}, {400, 80});
    roomName.characterLimit = 20;
    createMenu->_roomName = &roomName;
    colourButton(create, "Create", "Create", kTop, {215, -90}, {170, 80}, kLeaf, createMenu, "OnClick_CreateRoom");
    label(create, "Hint", "Friends find it in their list and tap it to join.", 22, kTop, {0, -190}, {600, 40},
          kSlate);
    // On a canvas 1280 high the header takes 0 to 150 from the top, the create card 180 to 440,
    // this list 470 to 1110 and the menu button 1160 to 1240. No layout group places them, so
    // making one taller means moving the ones beneath it by hand.
    Node& list = card(createOrJoin, "RoomList", kTop, {0, -470}, {640, 640}, kCard);
    auto* listMenu = list.addComponent<RoomListingMenu>();
    label(list, "Title", "Open rooms", 34, kTop, {0, -20}, {600, 50}, kInk);
    listMenu->_content = &rowList(list, "Content", {0, -90}, {580, 530});
    auto* emptyList = list.addComponent<EmptyListNotice>();
    // Reads _content, so it has to follow the line that makes the row list. The notice is a child
    // of the card and not of Content, where the layout group would stack it like another row.
    emptyList->list = listMenu->_content.get();
    emptyList->notice = &label(list, "Empty", "No open rooms yet. Make one above, or wait here for a friend's.", 26,
                               kTop, {0, -200}, {560, 100}, kSlate)
                             .node();
    // This is the component on the template itself, not on a node of this scene. The name must
    // match the one registered in registerLobbyScene, as the result is used without a check.
    listMenu->_roomListing = e.resources().loadTemplate("Lobby/RoomListing")->getComponent<RoomListing>();
    colourButton(createOrJoin, "Menu", "Back to the menu", kBottom, {0, 40}, {420, 80}, kSlate, createMenu,
                 "MainMenuOpen", "", 26);
    createOrJoinScreen->_createRoomMenu = createMenu;
    createOrJoinScreen->_roomListingMenu = listMenu;

    // The current room: who is in it, ready or start, and leave.
    Node& current = fill(rooms, "CurrentRoomCanvas");
    current.addComponent<Image>()->color = {0.86f, 0.93f, 1.0f, 1.0f};
    auto* currentScreen = current.addComponent<CurrentRoomCanvas>();
    // The view goes on the same node as PlayerListingMenu, whose ready calls it carries, so the
    // two have to be moved together.
    current.addComponent<NetworkView>()->viewID = kPlayerListView;
    auto* players = current.addComponent<PlayerListingMenu>();
    auto* readyProperty = current.addComponent<RandomCustomPropertyGernator>();
    Node& roomHeader = card(current, "Header", kTop, {0, 0}, {720, 150}, kTeal);
    setAnchors(roomHeader, {0, 1}, {1, 1});
    setSizeDelta(roomHeader, {0, 150});
    label(roomHeader, "Title", "Your room", 56, kWhite);
    Node& playerBox = card(current, "Players", kTop, {0, -180}, {640, 520}, kCard);
    label(playerBox, "Title", "Players (up to 4)", 34, kTop, {0, -20}, {600, 50}, kInk);
    players->_content = &rowList(playerBox, "Content", {0, -90}, {580, 410});
    players->_playerListing = e.resources().loadTemplate("Lobby/PlayerListing")->getComponent<PlayerListing>();
    label(current, "Hint", "Everyone taps Ready, then the room's maker starts the race.", 24, kTop, {0, -720},
          {640, 60}, kSlate);
    Button& ready = colourButton(current, "Ready", "Not Ready", kTop, {0, -800}, {420, 100}, kSun, players,
                                 "OnClick_ReadyUp");
    players->readyButton = &ready.node();
    // Relies on colourButton naming its caption node "Text". PlayerListingMenu keeps it so that
    // the wording can change from the initial "Not Ready".
    players->_readyUpText = ready.node().find("Text")->getComponent<Text>();
    // Start lies on exactly the same rectangle as Ready, so just one of them can usefully be
    // visible at a time; PlayerListingMenu holds both nodes.
    Button& start = colourButton(current, "Start", "Start the race", kTop, {0, -800}, {420, 100}, kLeaf, players,
                                 "OnClick_StartGame");
    players->startGameButton = &start.node();
    auto* leave = current.addComponent<LeaveRoomMenu>();
    colourButton(current, "Leave", "Leave the room", kBottom, {0, 40}, {420, 80}, kBerry, leave,
                 "OnClick_LeaveRoom", "", 26);
    players->randomCustomPropertyGernator = readyProperty;
    currentScreen->_playerListingMenu = players;
    currentScreen->_leaveRoomMenu = leave;
    // Switched off once its parts are wired, while the create-or-join screen stays active.
    // RoomCanvaces reaches both through the two pointers set below.
    current.setActive(false);

    root->_createOrJoinRoomCanvases = createOrJoinScreen;
    root->_currentRoomCanvas = currentScreen;

    // Has to follow the create-or-join screen, whose CreateRoomMenu it needs. The returned
    // TestConnect is not kept, since its fields are already filled.
    buildConnectScreen(canvas, *createMenu);
}

} // namespace

void registerLobbyScene() {
    // Components come first, then the templates, then the scene that loads them. The template
    // names are the strings buildLobby looks up, and "Lobby" is the name the main menu's Online
    // Race button passes to SceneOpen1.
    registerMultiplayerComponents();
    ResourceRegistry::global().addTemplate("Lobby/RoomListing", buildRoomRow);
    ResourceRegistry::global().addTemplate("Lobby/PlayerListing", buildPlayerRow);
    SceneRegistry::global().add("Lobby", buildLobby, BuildIndex::Lobby);
}

} // namespace avicle
