#pragma once

#include "multiplayer/RoomCanvaces.h"
#include "platform/core/Component.h"

namespace avicle {



// The leave button of the current-room screen.
class LeaveRoomMenu : public engine::Component {
    ENGINE_COMPONENT(LeaveRoomMenu)
public:
    engine::Ref<RoomCanvaces> _roomCanvaces;

    void reflect(engine::Reflector& r) override;
    void FirstInitialize(RoomCanvaces* canvases) { _roomCanvaces = canvases; }
    void OnClick_LeaveRoom();
};

} // namespace avicle
