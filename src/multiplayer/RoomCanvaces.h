#pragma once

#include "platform/core/Component.h"

namespace avicle {

class CreateOrJoinRoomCanvas;
class CurrentRoomCanvas;

// The root of the lobby's room screens: the create-or-join screen and the current-room screen.
// When created it hands itself to both, and they to their menus.
class RoomCanvaces : public engine::Component {
    ENGINE_COMPONENT(RoomCanvaces)
public:
    engine::Ref<avicle::CreateOrJoinRoomCanvas> _createOrJoinRoomCanvases;
    engine::Ref<avicle::CurrentRoomCanvas> _currentRoomCanvas;

    void reflect(engine::Reflector& r) override;
    void Awake() override;

    avicle::CreateOrJoinRoomCanvas* CreateOrJoinRoomCanvas() const;
    avicle::CurrentRoomCanvas* CurrentRoomCanvas() const;

private:
    void FirstInitialized();
};

} // namespace avicle
