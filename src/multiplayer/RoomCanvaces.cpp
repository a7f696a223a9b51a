/*
 * Holds the two room screens and on waking passes itself to each, so that whoever is given this
 * root can reach either screen through its accessors.
 */
#include "multiplayer/RoomCanvaces.h"

#include "multiplayer/CreateOrJoinRoomCanvas.h"
#include "multiplayer/CurrentRoomCanvas.h"
#include "platform/core/Reflection.h"

namespace avicle {

void RoomCanvaces::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_createOrJoinRoomCanvases", _createOrJoinRoomCanvases);
    r.ref("_currentRoomCanvas", _currentRoomCanvas);
}

void RoomCanvaces::Awake() {
    FirstInitialized();
}

CreateOrJoinRoomCanvas* RoomCanvaces::CreateOrJoinRoomCanvas() const {
    return _createOrJoinRoomCanvases.get();
}

// Null when the screen is not set, which RoomListingMenu tests before it calls Show.
CurrentRoomCanvas* RoomCanvaces::CurrentRoomCanvas() const {
    return _currentRoomCanvas.get();
}

void RoomCanvaces::FirstInitialized() {
    if (_currentRoomCanvas) _currentRoomCanvas->FirstInitialize(this);
    if (_createOrJoinRoomCanvases) _createOrJoinRoomCanvases->FirstInitialize(this);
}

} // namespace avicle
