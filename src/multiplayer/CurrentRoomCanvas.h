#pragma once

#include "platform/core/Component.h"

namespace avicle {

class LeaveRoomMenu;
class PlayerListingMenu;
class RoomCanvaces;

// The current-room screen, shown and hidden as a whole: the players with their ready state, the
// ready or start button and the leave button.
class CurrentRoomCanvas : public engine::Component {
    ENGINE_COMPONENT(CurrentRoomCanvas)
public:
    engine::Ref<PlayerListingMenu> _playerListingMenu;
    engine::Ref<avicle::LeaveRoomMenu> _leaveRoomMenu;
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void FirstInitialize(RoomCanvaces* canvases);
    void Show();
    void Hide();

    avicle::LeaveRoomMenu* LeaveRoomMenu() const;
};

} // namespace avicle
