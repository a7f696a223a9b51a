/*
 * Keeps a room's info behind one list row and joins that room by name when pressed.
 */
#include "multiplayer/RoomListing.h"

#include "multiplayer/NameLabel.h"
#include "platform/core/Reflection.h"
#include "platform/net/Network.h"
#include "platform/ui/Text.h"

namespace avicle {

void RoomListing::reflect(engine::Reflector& r) {
    Component::reflect(r);
    r.ref("_text", _text);
    r.method("Onclick_Button", &RoomListing::Onclick_Button);
}

void RoomListing::SetRoomInfo(const engine::RoomInfo& info, int) {
    // Stored before the label is tested, because joining and the menu's row matching need the name
    // even without a label.
    roomInfo_ = info;
    if (!_text) return;
    if (nameSize_ == 0) nameSize_ = _text->fontSize;
    showName(*_text, info.name, nameSize_);
}

void RoomListing::Onclick_Button() {
    engine::Network::joinRoom(roomInfo_.name);
}

} // namespace avicle
