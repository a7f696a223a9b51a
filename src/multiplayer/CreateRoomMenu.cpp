/*
 * Turns the lobby's buttons into network requests and scene changes. A click on create only sends
 * the request; the current-room screen is opened later, from the callback that reports the created
 * room, so a failed creation leaves the player where he was with a line in the log.
 */
#include "multiplayer/CreateRoomMenu.h"

#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/RoomCanvaces.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"
#include "platform/ui/InputField.h"

namespace avicle {

using namespace engine;

// Kept outside the class so that other code which makes race rooms can use the same settings.
RoomOptions raceRoomOptions() {
    RoomOptions options;
    options.maxPlayers = 4;
    options.broadcastPropsChangeToAll = true;
    return options;
}

void CreateRoomMenu::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_roomName", _roomName);
    r.ref("_roomCanvaces", _roomCanvaces);
    r.method("OnClick_CreateRoom", &CreateRoomMenu::OnClick_CreateRoom);
    r.method("MainMenuOpen", &CreateRoomMenu::MainMenuOpen);
    r.method("ChooseDrone", &CreateRoomMenu::ChooseDrone);
}

void CreateRoomMenu::OnClick_CreateRoom() {
    // Without a connection there is nobody to ask for a room, so the click does nothing.
    if (!Network::isConnected()) return;
    // An unset input field counts as an empty one and leads to the numbered name below, from "Room
    // 1" to "Room 999", as the upper bound is not drawn.
    std::string name = _roomName ? _roomName->text : std::string();
    // A room needs a name others can pick from the list: an empty input gets a numbered one.
    if (name.empty()) name = "Room " + std::to_string(Random::range(1, 1000));
    // A name that is already in use leads into that room, and the options matter only when the
    // room is new.
    Network::joinOrCreateRoom(name, raceRoomOptions());
}

void CreateRoomMenu::MainMenuOpen() {
    // The lobby is the online part of the game: the menu is offline.
    if (Network::isConnected()) Network::disconnect();
    SceneManager::loadScene("Main");
}

void CreateRoomMenu::ChooseDrone() {
    SceneManager::loadScene("DroneSelection");
}

void CreateRoomMenu::OnCreatedRoom() {
    Debug::log("Created Room Sucessfully");
    // Both links are checked, since the canvases object arrives through FirstInitialize and may
    // itself lack the screen.
    if (_roomCanvaces && _roomCanvaces->CurrentRoomCanvas()) _roomCanvaces->CurrentRoomCanvas()->Show();
}

void CreateRoomMenu::OnCreateRoomFailed(int, const std::string& message) {
    Debug::log("Room Creation Failed " + message);
}

} // namespace avicle
