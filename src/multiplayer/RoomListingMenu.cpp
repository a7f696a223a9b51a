/*
 * Keeps one row per room name from the updates it receives. An update is applied as a set of
 * changes: a removed room loses its row, an unknown one gets a copy of the template, and rooms it
 * does not mention stay. Joining a room opens the room screen and empties the list.
 */
#include "multiplayer/RoomListingMenu.h"

#include "multiplayer/CurrentRoomCanvas.h"
#include "multiplayer/RoomCanvaces.h"
#include "multiplayer/RoomListing.h"
#include "multiplayer/Transforms.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflection.h"

#include <algorithm>

namespace avicle {

using namespace engine;

void RoomListingMenu::reflect(Reflector& r) {
    Component::reflect(r);
    r.ref("_content", _content);
    r.ref("_roomListing", _roomListing);
    r.field("_listings", _listings);
    r.ref("_roomCanvaces", _roomCanvaces);
}

void RoomListingMenu::OnJoinedRoom() {
    if (_roomCanvaces && _roomCanvaces->CurrentRoomCanvas()) _roomCanvaces->CurrentRoomCanvas()->Show();
    Transforms::DestroyChildren(_content.get());
    // Cleared along with the nodes, so that no entry is left for a destroyed row.
    _listings.clear();
}

void RoomListingMenu::OnRoomListUpdate(const std::vector<RoomInfo>& roomList) {
    for (const RoomInfo& info : roomList) {
        const auto row = std::find_if(_listings.begin(), _listings.end(), [&](const Ref<RoomListing>& l) {
            return l && l->RoomInfo().name == info.name;
        });
        if (info.removedFromList) {
            if (row != _listings.end()) {
                destroy(&(*row)->node());
                _listings.erase(row);
            }
            continue;
        }
        // New rows join _listings inside this loop, so a name repeated within one update still
        // gets a single row.
        if (row != _listings.end() || !_roomListing || !_content) continue;
        Node& copy = engine().instantiate(_roomListing->node(), _content.get());
        // Switched on explicitly, so the row shows even if the template is kept inactive.
        copy.setActive(true);
        if (auto* listing = copy.getComponent<RoomListing>()) {
            listing->SetRoomInfo(info, info.playerCount);
            _listings.emplace_back(listing);
        }
    }
}

} // namespace avicle
