#pragma once

#include "platform/core/Component.h"

namespace avicle {

class CreateRoomMenu;
class RoomCanvaces;
class RoomListingMenu;

// The create-or-join screen: the room-name input with its create button beside the live list of
// open rooms.
class CreateOrJoinRoomCanvas : public engine::Component {
    ENGINE_COMPONENT(CreateOrJoinRoomCanvas)
public:
    engine::Ref<CreateRoomMenu> _createRoomMenu;
    engine::Ref<RoomListingMenu> _roomListingMenu;
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void FirstInitialize(RoomCanvaces* canvases);
};

} // namespace avicle
