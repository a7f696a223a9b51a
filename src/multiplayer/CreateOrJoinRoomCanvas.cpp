/*
 * Hands the shared canvases object down to both parts of the screen, so that their handlers can
 * reach the other screens through it.
 */
#include "multiplayer/CreateOrJoinRoomCanvas.h"

#include "multiplayer/CreateRoomMenu.h"
#include "multiplayer/RoomCanvaces.h"
#include "multiplayer/RoomListingMenu.h"
#include "platform/core/Reflection.h"

namespace avicle {

void CreateOrJoinRoomCanvas::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_createRoomMenu", _createRoomMenu);
    r.ref("_roomListingMenu", _roomListingMenu);
    r.ref("_roomCanvaces", _roomCanvaces);
}

// An unset part is skipped and the other still gets the object.
void CreateOrJoinRoomCanvas::FirstInitialize(RoomCanvaces* canvases) {
    _roomCanvaces = canvases;
    if (_createRoomMenu) _createRoomMenu->FirstInitialize(canvases);
    if (_roomListingMenu) _roomListingMenu->FirstInitialize(canvases);
}

} // namespace avicle
