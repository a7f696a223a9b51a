/*
 * Keeps one row for each player in the room and lets the master start the race once the guests are
 * ready. Rows are built when the screen is enabled, follow players entering and leaving, and are
 * destroyed when it is disabled. A guest's ready click takes two ways: a remote call sets the
 * Ready flag of his row on the master's side, which decides about the start button, while the
 * visible tick follows a player property. The list _listings is the shared state, so the start
 * button is worked out anew after changes to it.
 */
#include "multiplayer/PlayerListingMenu.h"

#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/LeaveRoomMenu.h"
#include "multiplayer/PlayerListing.h"
#include "multiplayer/RandomCustomPropertyGernator.h"
#include "multiplayer/RoomCanvaces.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace avicle {

using namespace engine;

namespace {
// The race scene the master takes everybody to.
constexpr int kRaceScene = 1;
} // namespace

void PlayerListingMenu::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_content", _content);
    r.ref("_playerListing", _playerListing);
    r.ref("_readyUpText", _readyUpText);
    r.ref("readyButton", readyButton);
    r.ref("startGameButton", startGameButton);
    r.ref("randomCustomPropertyGernator", randomCustomPropertyGernator);
    r.field("_listings", _listings);
    r.field("_ready", _ready);
    r.ref("_roomCanvaces", _roomCanvaces);
    r.method("OnClick_ReadyUp", &PlayerListingMenu::OnClick_ReadyUp);
    r.method("OnClick_StartGame", &PlayerListingMenu::OnClick_StartGame);
}

void PlayerListingMenu::Awake() {
    if (auto* view = node().getComponent<NetworkView>())
        view->registerRpc("RPC_ChangeReadyState", [this](const NetArray& args, const NetMessageInfo& info) {
            // The remote call is bound by its name, which must match the one sent in
            // OnClick_ReadyUp.
            RPC_ChangeReadyState(args, info);
        });
}

// Players who were in the room before this screen opened are taken from the network's list here;
// later ones come through OnPlayerEnteredRoom. The buttons come last because the start button
// depends on the finished rows.
void PlayerListingMenu::OnEnable() {
    NetworkBehaviour::OnEnable();
    SetReadyUp(false);
    if (Network::isConnected() && Network::inRoom())
        for (const PlayerRef& p : Network::playerList())
            AddPlayerListings(p);
    updateButtons();
    updateStartButton();
}

// The rows go with the screen, so that the next room starts from an empty list and no Ready flag
// from the last one lives on.
void PlayerListingMenu::OnDisable() {
    NetworkBehaviour::OnDisable();
    for (const Ref<PlayerListing>& row : _listings)
        if (row) destroy(&row->node());
    _listings.clear();
}

void PlayerListingMenu::SetReadyUp(bool state) {
    _ready = state;
    if (_readyUpText) _readyUpText->setText(state ? "Ready" : "Not Ready");
}

void PlayerListingMenu::AddPlayerListings(const PlayerRef& player) {
    if (!player) return;
    // A player may come both from the list read on enabling and from the entering callback; his
    // row is then refreshed instead of doubled, and its Ready flag stays.
    if (PlayerListing* row = rowOf(player)) {
        row->SetPlayerInfo(player);
        return;
    }
    if (!_playerListing || !_content) return;
    Node& copy = engine().instantiate(_playerListing->node(), _content.get());
    copy.setActive(true);
    if (auto* row = copy.getComponent<PlayerListing>()) {
        row->SetPlayerInfo(player);
        _listings.emplace_back(row);
    }
}

void PlayerListingMenu::OnClick_ReadyUp() {
    // The master has no ready state to give: he starts the race instead.
    if (Network::isMasterClient()) return;
    SetReadyUp(!_ready);
    if (auto* view = node().getComponent<NetworkView>()) {
        const PlayerRef& me = Network::localPlayer();
        // Sends the new state itself and not a request to flip it, so a repeated message does no
        // harm. It goes to the master alone, as only he can start the race.
        view->rpc("RPC_ChangeReadyState", RpcTarget::MasterClient, {me ? me->actorNumber() : 0, _ready});
    }
    // Passes on the same state for the other way, the one the ticks follow.
    if (randomCustomPropertyGernator) randomCustomPropertyGernator->SetCustomNumber(_ready);
}

void PlayerListingMenu::OnClick_StartGame() {
    // Checked again on the click, whatever the button showed: a guest may have taken back his
    // ready state or just come in.
    if (!Network::isMasterClient() || !everyGuestReady()) return;
    if (Room* room = Network::currentRoom()) {
        // The room is closed and taken off the list before the scene loads, so that nobody joins a
        // race already under way.
        room->setIsOpen(false);
        room->setIsVisible(false);
    }
    Network::loadLevel(kRaceScene);
}

// Expects the pair sent by OnClick_ReadyUp, actor number and ready state; a shorter call or a
// state that is not a boolean is dropped. The row is found by the sender of the message, not by
// the number in it.
void PlayerListingMenu::RPC_ChangeReadyState(const NetArray& args, const NetMessageInfo& info) {
    if (args.size() < 2 || !args[1].isBool()) return;
    if (PlayerListing* row = rowOf(info.sender)) row->Ready = args[1].asBool();
    updateStartButton();
}

void PlayerListingMenu::OnPlayerEnteredRoom(const PlayerRef& player) {
    AddPlayerListings(player);
    // A new row starts as not ready, so the start button is normally blocked again until the
    // newcomer is ready.
    updateStartButton();
}

void PlayerListingMenu::OnPlayerLeftRoom(const PlayerRef& player) {
    const auto it = std::find_if(_listings.begin(), _listings.end(),
                                 [&](const Ref<PlayerListing>& row) { return row && row->Player() == player; });
    // A player without a row changes nothing, so the start button can stay as it is.
    if (it == _listings.end()) return;
    // The node has to go before the entry is erased, as the iterator is no longer valid
    // afterwards.
    destroy(&(*it)->node());
    _listings.erase(it);
    // The one who left may have been the last guest not ready, in which case the button opens up
    // now.
    updateStartButton();
}

void PlayerListingMenu::OnMasterClientSwitched(const PlayerRef&) {
    // A room without the master who made it breaks up: everybody goes back to the room list.
    CurrentRoomCanvas* screen = _roomCanvaces ? _roomCanvaces->CurrentRoomCanvas() : nullptr;
    // Goes through the leave button's own handler, so that the screen is hidden as well.
    if (screen && screen->LeaveRoomMenu()) screen->LeaveRoomMenu()->OnClick_LeaveRoom();
}

// Null for no player or a player without a row. The list is searched in order, which is cheap for
// a room of four.
PlayerListing* PlayerListingMenu::rowOf(const PlayerRef& player) const {
    if (!player) return nullptr;
    for (const Ref<PlayerListing>& row : _listings)
        if (row && row->Player() == player) return row.get();
    return nullptr;
}

// Called only on enabling: a change of master makes the players leave the room, so the roles need
// no switching while the screen is open.
void PlayerListingMenu::updateButtons() {
    const bool master = Network::isMasterClient();
    if (startGameButton) startGameButton->setActive(master);
    if (readyButton) readyButton->setActive(!master);
}

// The local player's own row is passed over, since the master gives no ready state. With a guest
// ready and another not, the answer is false; with no guests at all it is true, so a master may
// start alone. The flags are fed by calls sent to the master, so the answer carries meaning on his
// side only.
bool PlayerListingMenu::everyGuestReady() const {
    const PlayerRef& me = Network::localPlayer();
    for (const Ref<PlayerListing>& row : _listings)
        if (row && row->Player() != me && !row->Ready) return false;
    return true;
}

void PlayerListingMenu::updateStartButton() {
    // Without a start button, or without a Button component on its node, there is nothing to
    // switch.
    if (Button* start = startGameButton ? startGameButton->getComponent<Button>() : nullptr)
        start->setInteractable(everyGuestReady());
}

} // namespace avicle
