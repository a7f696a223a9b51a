#pragma once

#include "multiplayer/RoomCanvaces.h"
#include "platform/net/NetworkCallbacks.h"

#include <vector>

namespace avicle {


class RoomListing;

// The live list of open rooms. Rows are matched by room name alone and never refreshed: a room
// that comes again keeps its row, one that leaves the list loses it.
class RoomListingMenu : public engine::NetworkBehaviour {
    ENGINE_COMPONENT(RoomListingMenu)
public:
    engine::Ref<engine::Node> _content;
    engine::Ref<RoomListing> _roomListing;
    std::vector<engine::Ref<RoomListing>> _listings;
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void FirstInitialize(RoomCanvaces* canvases) { _roomCanvaces = canvases; }

    void OnJoinedRoom() override;
    void OnRoomListUpdate(const std::vector<engine::RoomInfo>& roomList) override;
};

} // namespace avicle
