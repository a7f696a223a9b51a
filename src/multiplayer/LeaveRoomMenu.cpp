/*
 * Leaves the room and hides the screen in the same step, without waiting for an answer from the
 * network. PlayerListingMenu calls the same handler when the master changes, so it must work
 * without a click.
 */
#include "multiplayer/LeaveRoomMenu.h"

#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/RoomCanvaces.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"

namespace avicle {

void LeaveRoomMenu::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_roomCanvaces", _roomCanvaces);
    r.method("OnClick_LeaveRoom", &LeaveRoomMenu::OnClick_LeaveRoom);
}

void LeaveRoomMenu::OnClick_LeaveRoom() {
    engine::Network::leaveRoom(true);
    if (_roomCanvaces && _roomCanvaces->CurrentRoomCanvas()) _roomCanvaces->CurrentRoomCanvas()->Hide();
}

} // namespace avicle
