/*
 * Passes the shared canvases object to the player list and the leave button, and shows or hides
 * the screen by switching its whole node. CreateRoomMenu shows it once a room is made and
 * LeaveRoomMenu hides it again.
 */
#include "multiplayer/CurrentRoomCanvas.h"

#include "multiplayer/LeaveRoomMenu.h"
#include "multiplayer/PlayerListingMenu.h"
#include "multiplayer/RoomCanvaces.h"
#include "platform/core/Node.h"
#include "platform/core/Reflection.h"

namespace avicle {

void CurrentRoomCanvas::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_playerListingMenu", _playerListingMenu);
    r.ref("_leaveRoomMenu", _leaveRoomMenu);
    r.ref("_roomCanvaces", _roomCanvaces);
    r.method("Show", &CurrentRoomCanvas::Show);
    r.method("Hide", &CurrentRoomCanvas::Hide);
}

void CurrentRoomCanvas::FirstInitialize(RoomCanvaces* canvases) {
    _roomCanvaces = canvases;
    if (_playerListingMenu) _playerListingMenu->FirstInitialize(canvases);
    if (_leaveRoomMenu) _leaveRoomMenu->FirstInitialize(canvases);
}

// The method bears the name of its return type, so inside the class the type has to be written
// with its namespace. Null when the link is unset.
LeaveRoomMenu* CurrentRoomCanvas::LeaveRoomMenu() const {
    return _leaveRoomMenu.get();
}

// Switching the node also enables the components under it; a PlayerListingMenu there rebuilds its
// rows and resets the ready state each time.
void CurrentRoomCanvas::Show() {
    node().setActive(true);
}

void CurrentRoomCanvas::Hide() {
    node().setActive(false);
}

} // namespace avicle
